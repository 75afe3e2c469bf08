// A one-function shared object for the ELF check to refuse: it is linked like the real libraries
// except for one flag at a time.
extern "C" __attribute__((visibility("default"))) int vistaloom_planted(int value) {
  return value + 1;
}

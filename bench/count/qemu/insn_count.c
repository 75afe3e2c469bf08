/* Counts the guest instructions executed between the counting program's markers (markers.h) and
 * writes one line per measured call, the number of instructions, to the file named by the out=
 * argument (or to QEMU's log). Every translated block adds its instruction count to one counter as
 * it runs, inline, without a call; the two marker functions are recognised by their symbol names
 * when their first block is translated, and only their blocks call back, to read the counter.
 * The counter is not per thread: the counting program runs OpenCV on one thread. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "qemu-plugin.h"

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

static uint64_t executed;
static uint64_t started_at;
static int started;
static FILE* out;

enum marker { MARK_START = 1, MARK_STOP = 2 };

static void on_marker(unsigned int vcpu_index, void* userdata) {
  (void)vcpu_index;
  if ((uintptr_t)userdata == MARK_START) {
    started_at = executed;
    started = 1;
    return;
  }
  if (!started) return;
  started = 0;
  char line[32];
  snprintf(line, sizeof line, "%" PRIu64 "\n", executed - started_at);
  if (out) {
    fputs(line, out);
  } else {
    qemu_plugin_outs(line);
  }
}

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  const size_t n = qemu_plugin_tb_n_insns(tb);
  if (n == 0) return;
  /* A marker's block calls back before its own instructions are added: a fixed offset of a few
   * instructions per call, the same for every call. */
  const char* symbol = qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0));
  if (symbol && strcmp(symbol, "vistaloom_count_start") == 0) {
    qemu_plugin_register_vcpu_tb_exec_cb(tb, on_marker, QEMU_PLUGIN_CB_NO_REGS,
                                         (void*)(uintptr_t)MARK_START);
  } else if (symbol && strcmp(symbol, "vistaloom_count_stop") == 0) {
    qemu_plugin_register_vcpu_tb_exec_cb(tb, on_marker, QEMU_PLUGIN_CB_NO_REGS,
                                         (void*)(uintptr_t)MARK_STOP);
  }
  qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, n);
}

static void at_exit(qemu_plugin_id_t id, void* userdata) {
  (void)id;
  (void)userdata;
  if (out) fclose(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                                           char** argv) {
  (void)info;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "out=", 4) == 0) {
      out = fopen(argv[i] + 4, "w");
      if (!out) return -1;
      setvbuf(out, NULL, _IOLBF, 0);
    }
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
  qemu_plugin_register_atexit_cb(id, at_exit, NULL);
  return 0;
}

package com.kestrin.vistaloom.demo;

/** A command line that cannot be run; the message is shown to the user as one line. */
final class UsageException extends Exception {
  private static final long serialVersionUID = 1L;

  UsageException(String message) {
    super(message);
  }
}

package com.kestrin.vistaloom.demo;

/** One picture that could not be processed; the message is shown to the user as one line. */
final class DemoException extends Exception {
  private static final long serialVersionUID = 1L;

  DemoException(String message) {
    super(message);
  }
}

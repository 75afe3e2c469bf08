package com.kestrin.vistaloom;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/**
 * The fixture of the tests that run the pipelines on a pool's frames: a fresh pool and processor
 * for each test, both closed after it.
 */
abstract class PoolAndProcessor {
  ImagePool pool;
  Processor processor;

  @BeforeEach
  void open() {
    pool = new ImagePool();
    processor = new Processor();
  }

  @AfterEach
  void close() {
    processor.close();
    pool.close();
  }
}

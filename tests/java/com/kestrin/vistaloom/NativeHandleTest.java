package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Handles are native addresses, and only 0 means "no object". On 64-bit ARM, Android tags every
 * heap pointer in its top byte (0xB4...), so the handle of an ordinary object is negative there;
 * a 32-bit address with its top bit set arrives zero-extended, as a positive number.
 */
class NativeHandleTest {
  @ParameterizedTest(name = "handle {0}")
  @ValueSource(longs = {0x0000_0000_F000_1000L, // 32-bit address with the top bit set
                   0x0000_7FFF_F000_1000L, // top of a 47-bit user address space
                   0xB400_007A_1234_5678L, // tagged arm64 heap pointer: negative
                   0xFFFF_8000_0000_1000L, Long.MIN_VALUE, -1L})
  void
  anyNonZeroHandleIsOpenUntilClosedAndIsDeletedOnce(long address) {
    List<Long> deleted = new ArrayList<>();
    // The wrapper stays reachable to the end, so that the reclaimer never frees it first.
    Object wrapper = new Object();
    NativeHandle handle = new NativeHandle(wrapper, "Probe", address, deleted::add);

    assertFalse(handle.isClosed());
    assertEquals(address, handle.acquire());
    handle.release();

    handle.close();
    handle.close();
    assertEquals(List.of(address), deleted);
    assertTrue(handle.isClosed());
    IllegalStateException closed = assertThrows(IllegalStateException.class, handle::acquire);
    assertEquals("Probe is closed", closed.getMessage());
    assertNotNull(wrapper);
  }
}

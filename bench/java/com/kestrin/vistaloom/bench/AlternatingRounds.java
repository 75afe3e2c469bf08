package com.kestrin.vistaloom.bench;

import java.util.function.LongSupplier;

/**
 * Times the library against a peer by turns. Calls of the two alternate, so that whatever else the
 * machine does falls on both alike, and the order turns every pair, so that neither side always
 * runs first. The ratio of their medians is taken in several rounds, each lasting at least a set
 * time and a set number of pairs, and summarised by the median over the rounds, so that one
 * disturbed stretch cannot decide it.
 */
final class AlternatingRounds {
  final int warmup;
  final int rounds;
  private final long roundNanos;
  private final int minPairs;

  /** Every sample, per side, and the ratio library / peer of each round's medians. */
  static final class Result {
    final Samples library = new Samples();
    final Samples peer = new Samples();
    final Samples ratios = new Samples();
  }

  /** A quick run of a few calls only shows that everything still works. */
  AlternatingRounds(boolean quick) {
    warmup = quick ? 1 : 60;
    rounds = quick ? 1 : 7;
    roundNanos = quick ? 0 : 700_000_000L;
    minPairs = quick ? 2 : 15;
  }

  /** Runs each side {@link #warmup} times by turns, results unused. */
  void warmUp(LongSupplier library, LongSupplier peer) {
    for (int i = 0; i < warmup; i++) {
      library.getAsLong();
      peer.getAsLong();
    }
  }

  /** Each supplier runs its side once and returns the nanoseconds that took. */
  Result measure(LongSupplier library, LongSupplier peer) {
    return measure(library, peer, () -> {});
  }

  /** As {@link #measure(LongSupplier, LongSupplier)}, running {@code beforeRound} untimed first. */
  Result measure(LongSupplier library, LongSupplier peer, Runnable beforeRound) {
    Result result = new Result();
    for (int round = 0; round < rounds; round++) {
      beforeRound.run();
      Samples roundLibrary = new Samples();
      Samples roundPeer = new Samples();
      long roundEnd = System.nanoTime() + roundNanos;
      for (int i = 0; i < minPairs || System.nanoTime() < roundEnd; i++) {
        if ((i & 1) == 0) {
          roundLibrary.add(library.getAsLong());
          roundPeer.add(peer.getAsLong());
        } else {
          roundPeer.add(peer.getAsLong());
          roundLibrary.add(library.getAsLong());
        }
      }
      result.ratios.add(roundLibrary.median() / roundPeer.median());
      result.library.addAll(roundLibrary);
      result.peer.addAll(roundPeer);
    }
    return result;
  }
}

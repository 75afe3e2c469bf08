package com.kestrin.releaseapp;

import java.util.ArrayList;
import java.util.List;

/**
 * A small app as a release build ships it: shrunk and obfuscated together with vistaloom.jar, with
 * this class's main as the only entry point and the rules the jar brings (scripts/shrink-app.sh).
 * It calls every native entry point through the Java API (and the raw bindings for the ones the API
 * does not reach) and checks each result against what it knows of its own pictures, so that a rule
 * that is missing shows as the call that breaks. Prints one line per check; exits 1 if any failed.
 *
 * <p>Java 8, like the jar, so that the shrinker can read it.
 */
public final class ReleaseApp {
  private static final class Named {
    final String name;
    final Check.Body step;

    Named(String name, Check.Body step) {
      this.name = name;
      this.step = step;
    }
  }

  private ReleaseApp() {}

  public static void main(String[] args) {
    List<Named> checks = new ArrayList<>();
    checks.add(new Named("raw bindings", LifetimeChecks::rawBindings));
    checks.add(new Named("intake in every form", IntakeChecks::everyForm));
    checks.add(new Named("refused intake", IntakeChecks::refusals));
    checks.add(new Named("edge view", PipelineChecks::edgeView));
    checks.add(new Named("line overlay", PipelineChecks::lineOverlay));
    checks.add(new Named("circle overlay", PipelineChecks::circleOverlay));
    checks.add(new Named("other feature types", PipelineChecks::otherFeatureTypes));
    checks.add(new Named("lines as data", PipelineChecks::linesAsData));
    checks.add(new Named("circles as data", PipelineChecks::circlesAsData));
    checks.add(
        new Named("framed and tuned, from the pool and the plane", PipelineChecks::framedAsData));
    checks.add(new Named("reads in every form", ReadChecks::everyForm));
    checks.add(new Named("reads of a missing frame", ReadChecks::missingFrame));
    checks.add(new Named("frame locks", LifetimeChecks::frameLocks));
    checks.add(new Named("reclaimer", LifetimeChecks::reclaimer));

    int failed = 0;
    for (Named check : checks) {
      try {
        check.step.run();
        System.out.println("ok      " + check.name);
      } catch (Throwable e) {
        failed++;
        System.out.println("FAILED  " + check.name + ": " + e);
        e.printStackTrace(System.out);
      }
    }
    System.out.println(failed == 0 ? "all " + checks.size() + " checks passed"
                                   : failed + " of " + checks.size() + " checks failed");
    System.exit(failed == 0 ? 0 : 1);
  }
}

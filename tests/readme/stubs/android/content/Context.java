package android.content;

/** Compile-time stand-in for Android's context, which a view is made with. */
public abstract class Context {}

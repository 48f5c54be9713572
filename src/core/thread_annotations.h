// Attributes that let clang check, when it compiles with -Wthread-safety, that a field is touched only under the mutex
// that guards it, and that a function is called with the mutexes that it expects. Other compilers see nothing.
#pragma once

#if defined(__clang__)
#define THREAD_ANNOTATION(x) __attribute__((x))
#else
#define THREAD_ANNOTATION(x)
#endif

// A type that can be held, such as a mutex.
#define CAPABILITY(name) THREAD_ANNOTATION(capability(name))
// A type whose objects hold a capability from their construction to their destruction.
#define SCOPED_CAPABILITY THREAD_ANNOTATION(scoped_lockable)

// A field that may be read or written only while the capability is held.
#define GUARDED_BY(capability) THREAD_ANNOTATION(guarded_by(capability))
// The same for what a pointer field points to.
#define PT_GUARDED_BY(capability) THREAD_ANNOTATION(pt_guarded_by(capability))

// A function that its caller must call holding the capabilities, or not holding them.
#define REQUIRES(...) THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// A function that takes the capabilities and returns holding them, or that releases them.
#define ACQUIRE(...) THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) THREAD_ANNOTATION(release_capability(__VA_ARGS__))

// A function whose body the analysis does not check, because it cannot follow what the function does with its locks.
// Say beside it what the analysis would miss, and what checks it instead.
#define NO_THREAD_SAFETY_ANALYSIS THREAD_ANNOTATION(no_thread_safety_analysis)

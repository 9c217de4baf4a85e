// Thread starts that fail on request, for the fault tests: this definition
// of pthread_create in the test program comes before the C library's, so
// that std::thread, QThread and every library the program loads go through
// it. Once threadStartsLeft has counted down to 0 it answers EAGAIN, as a
// system out of threads does.
#include "threadfault.h"

#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

std::atomic<int> threadStartsLeft{-1};
std::atomic<bool> failWorkerThreadStarts{false};

namespace {
const pthread_t mainThread = pthread_self();
}

extern "C" int pthread_create(pthread_t *__restrict thread, const pthread_attr_t *__restrict attr,
                              void *(*start)(void *), void *__restrict arg) noexcept
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (failWorkerThreadStarts.load() && !pthread_equal(pthread_self(), mainThread))
        return EAGAIN;
    int left = threadStartsLeft.load();
    while (left >= 0) {
        if (left == 0)
            return EAGAIN;
        if (threadStartsLeft.compare_exchange_weak(left, left - 1))
            break;
    }
    return real(thread, attr, start, arg);
}

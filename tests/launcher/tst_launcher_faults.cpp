// Fault injection into RunExample, with the launcher built with its test
// hooks (launcher/test_hooks.h): the intermediate killed while the example's
// process has not reached execve yet, each step that can fail made to fail
// as the system would, allocation made to fail, and the fallback paths
// (fork() for both processes, descriptors closed from the /proc listing or
// by a loop up to the hard limit) forced where the system has better.
#include "children.h"
#include "descriptors.h"
#include "launcher.h"
#include "probe_records.h"
#include "test_hooks.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

// Allocation that fails on demand, on the thread that asks for it: every
// operator new of the program goes through here.
namespace {
thread_local bool t_failAllocations = false;
thread_local int t_allocationsTried = 0;

void *allocate(std::size_t size)
{
    if (t_failAllocations) {
        ++t_allocationsTried;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}
} // namespace

void *operator new(std::size_t size)
{
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size)
{
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

using launcher::RunExample;
namespace hooks = launcher::testhooks;
using hooks::Point;

namespace {

// The hooks run in the children, so they touch only globals and pipes, with
// async-signal-safe calls. The children tell where they are through
// g_ready; g_release lets the example's process go on; nothing is ever
// written to g_hold, which holds the intermediate until it is killed.
int g_ready[2] = {-1, -1};
int g_release[2] = {-1, -1};
int g_hold[2] = {-1, -1};

struct Arrival
{
    char where; // 'I' the intermediate, 'E' the example's process
    pid_t pid;
};
Arrival g_intermediateArrival;
Arrival g_exampleArrival;
char g_intermediateByte;
char g_exampleByte;

// Written by the example's process once it is let go: in its own memory,
// never in the program's.
volatile sig_atomic_t g_writtenByExample = 0;
unsigned char g_exampleScratch[64 * 1024];

int holdingHook(Point point)
{
    switch (point) {
    case Point::SecondFork:
        g_intermediateArrival = {'I', getpid()};
        if (write(g_ready[1], &g_intermediateArrival, sizeof(Arrival)) < 0) {
        }
        break;
    case Point::Intermediate:
        if (read(g_hold[0], &g_intermediateByte, 1) < 0) {
        }
        break;
    case Point::Example:
        g_exampleArrival = {'E', getpid()};
        if (write(g_ready[1], &g_exampleArrival, sizeof(Arrival)) < 0 ||
            read(g_release[0], &g_exampleByte, 1) < 0) {
        }
        g_writtenByExample = 1;
        std::memset(g_exampleScratch, 0x5A, sizeof g_exampleScratch);
        break;
    default:
        break;
    }
    return 0;
}

// Holds the intermediate a moment after it made the example's process.
int slowIntermediateHook(Point point)
{
    if (point == Point::Intermediate) {
        const timespec delay{0, 300 * 1000 * 1000};
        nanosleep(&delay, nullptr);
    }
    return 0;
}

volatile sig_atomic_t g_alarms = 0;

void countAlarm(int)
{
    g_alarms = g_alarms + 1;
}

Point g_failAt = Point::Fork;
int g_failErrno = 0;

int failingHook(Point point)
{
    if (point != g_failAt)
        return 0;
    errno = g_failErrno;
    return -1;
}

QList<int> blockedSignals()
{
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    QList<int> blocked;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&mask, sig) == 1)
            blocked << sig;
    }
    return blocked;
}

void closePipe(int (&ends)[2])
{
    for (int &end : ends) {
        if (end >= 0)
            close(end);
        end = -1;
    }
}

} // namespace

class TestLauncherFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedIntermediateLeavesMemoryAlone_data();
    void killedIntermediateLeavesMemoryAlone();
    void interruptedWaitStillReaps();
    void failedStepIsSilent_data();
    void failedStepIsSilent();
    void allocatesNothing_data();
    void allocatesNothing();
    void everyPathStartsAlike_data();
    void everyPathStartsAlike();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousFolder;
};

void TestLauncherFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(installProbe("7.exe"));
}

void TestLauncherFaults::cleanup()
{
    hooks::hook = nullptr;
    hooks::portableForks = false;
    hooks::closing = hooks::Closing::Auto;
    closePipe(g_ready);
    closePipe(g_release);
    closePipe(g_hold);
    QDir::setCurrent(m_previousFolder);
    m_dir.reset();
}

void TestLauncherFaults::killedIntermediateLeavesMemoryAlone_data()
{
    QTest::addColumn<bool>("portableForks");
    QTest::newRow("clone of the intermediate") << false;
    QTest::newRow("fork of the intermediate") << true;
}

void TestLauncherFaults::killedIntermediateLeavesMemoryAlone()
{
    QFETCH(bool, portableForks);
    QVERIFY(pipe2(g_ready, O_CLOEXEC) == 0 && pipe2(g_release, O_CLOEXEC) == 0 &&
            pipe2(g_hold, O_CLOEXEC) == 0);
    hooks::portableForks = portableForks;
    hooks::hook = holdingHook;

    // Once both children are where the hooks hold them (the intermediate
    // after making the example's process, that process before its set-up
    // and execve), the intermediate is killed. On a timeout the
    // intermediate is let go instead, so that RunExample returns.
    std::atomic<bool> killed = false;
    std::thread killer([&killed] {
        pid_t intermediate = 0;
        bool exampleArrived = false;
        while (intermediate == 0 || !exampleArrived) {
            pollfd ready{g_ready[0], POLLIN, 0};
            Arrival arrival{};
            if (poll(&ready, 1, 10000) != 1 ||
                read(g_ready[0], &arrival, sizeof arrival) != sizeof arrival)
                break;
            if (arrival.where == 'I')
                intermediate = arrival.pid;
            else
                exampleArrived = true;
        }
        if (intermediate != 0 && exampleArrived)
            killed = kill(intermediate, SIGKILL) == 0;
        else if (write(g_hold[1], "x", 1) < 0) {
        }
    });
    RunExample("examples\\7.exe");
    killer.join();
    QVERIFY2(killed, "the children did not reach the hooks");

    // The program goes on using its memory, freshly allocated and its own
    // globals, while the example's process runs on to its execve.
    constexpr std::size_t kCanarySize = 64 * 1024;
    const auto canary = std::make_unique<unsigned char[]>(kCanarySize);
    std::memset(canary.get(), 0xA5, kCanarySize);
    QVERIFY(write(g_release[1], "x", 1) == 1);
    const QString record = waitForRecord("7.exe");
    QVERIFY2(!record.isEmpty(), "the example did not start after its intermediate was killed");
    QVERIFY(probeFields(record)["ppid"] != QString::number(getpid()));

    for (std::size_t i = 0; i < kCanarySize; ++i) {
        if (canary[i] != 0xA5)
            QFAIL(qPrintable(QString("canary byte %1 overwritten").arg(i)));
    }
    QCOMPARE(int(g_writtenByExample), 0);
    QCOMPARE(std::count(g_exampleScratch, g_exampleScratch + sizeof g_exampleScratch, 0),
             qsizetype(sizeof g_exampleScratch));
    QCOMPARE(childrenOfThisProcess(), QStringList());

    // And starts examples as before.
    hooks::hook = nullptr;
    RunExample("examples\\7.exe");
    QCOMPARE(waitForRecord("7.exe", 2).count('\n'), 1);
    QCOMPARE(childrenOfThisProcess(), QStringList());
}

void TestLauncherFaults::interruptedWaitStillReaps()
{
    // A signal handler without SA_RESTART interrupts the wait for the
    // intermediate, which goes on until the intermediate is reaped.
    struct sigaction alarm {};
    alarm.sa_handler = countAlarm;
    sigemptyset(&alarm.sa_mask);
    struct sigaction previous {};
    QVERIFY(sigaction(SIGALRM, &alarm, &previous) == 0);
    g_alarms = 0;
    const itimerval every50ms{{0, 50000}, {0, 50000}};
    const itimerval off{};
    QVERIFY(setitimer(ITIMER_REAL, &every50ms, nullptr) == 0);
    hooks::hook = slowIntermediateHook;
    errno = EDOM;
    RunExample("examples\\7.exe");
    const int errnoAfter = errno;
    hooks::hook = nullptr;
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);

    QVERIFY2(g_alarms >= 2, "the wait was not interrupted");
    QCOMPARE(errnoAfter, EDOM);
    QCOMPARE(childrenOfThisProcess(), QStringList());
    const QString record = waitForRecord("7.exe");
    QCOMPARE(record.count('\n'), 0);
    // The intermediate lived on after the example's execve: what held its
    // copy of the memory ended with it.
    const auto fields = probeFields(record);
    QTRY_COMPARE(processesOfSession(fields["sid"], fields["pid"]), QStringList());
}

void TestLauncherFaults::failedStepIsSilent_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("portableForks");
    QTest::addColumn<bool>("stdinClosed");
    QTest::addColumn<bool>("starts");
    const int fork = int(Point::Fork);
    const int second = int(Point::SecondFork);
    const int null = int(Point::OpenNull);
    QTest::newRow("fork: out of memory") << fork << ENOMEM << false << false << false;
    QTest::newRow("fork: no process slots") << fork << EAGAIN << false << false << false;
    QTest::newRow("fork(), the portable one") << fork << EAGAIN << true << false << false;
    QTest::newRow("intermediate's clone: no slots") << second << EAGAIN << false << false << false;
    QTest::newRow("intermediate's fork: out of memory")
        << second << ENOMEM << true << false << false;
    // /dev/null is needed only where the program has no descriptor 0-2.
    QTest::newRow("no /dev/null, 0-2 open") << null << EMFILE << false << false << true;
    QTest::newRow("no /dev/null, 0 closed") << null << EMFILE << false << true << false;
}

void TestLauncherFaults::failedStepIsSilent()
{
    QFETCH(int, point);
    QFETCH(int, error);
    QFETCH(bool, portableForks);
    QFETCH(bool, stdinClosed);
    QFETCH(bool, starts);

    const int savedStdin = stdinClosed ? fcntl(0, F_DUPFD_CLOEXEC, 3) : -1;
    if (stdinClosed) {
        QVERIFY(savedStdin >= 0);
        close(0);
    }
    const QStringList descriptors = openDescriptors();
    const QList<int> blocked = blockedSignals();
    hooks::portableForks = portableForks;
    g_failAt = Point(point);
    g_failErrno = error;
    hooks::hook = failingHook;
    errno = EDOM;
    RunExample("examples\\7.exe");
    const int errnoAfter = errno;
    hooks::hook = nullptr;
    const QStringList descriptorsAfter = openDescriptors();
    if (stdinClosed) {
        dup2(savedStdin, 0);
        close(savedStdin);
    }

    QCOMPARE(errnoAfter, EDOM);
    QCOMPARE(descriptorsAfter, descriptors);
    QCOMPARE(blockedSignals(), blocked);
    QCOMPARE(childrenOfThisProcess(), QStringList());
    if (starts) {
        QCOMPARE(waitForRecord("7.exe").count('\n'), 0);
    } else {
        QTest::qWait(100);
        QVERIFY(!QFile::exists("7.exe.log"));
    }

    // Nothing was left behind that stops the next start.
    RunExample("examples\\7.exe");
    QCOMPARE(waitForRecord("7.exe", starts ? 2 : 1).count('\n'), starts ? 1 : 0);
}

void TestLauncherFaults::allocatesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length"); // of the command line; 0 for examples\<name>
    QTest::newRow("short name") << "7.exe" << 0;
    QTest::newRow("name beyond a small string") << QString(200, 'a') + ".exe" << 0;
    QTest::newRow("longer than PATH_MAX") << QString() << 5000;
}

void TestLauncherFaults::allocatesNothing()
{
    // With every allocation of this thread failing, RunExample still starts
    // the example, or silently does not when the path is too long: it has
    // nothing to allocate, so nothing to leak or to throw.
    QFETCH(QString, name);
    QFETCH(int, length);
    if (!name.isEmpty() && name != "7.exe")
        QVERIFY(installProbe(name));
    const std::string command = length > 0 ? "examples\\" + std::string(std::size_t(length), '7')
                                           : "examples\\" + name.toStdString();
    t_allocationsTried = 0;
    bool threw = false;
    t_failAllocations = true;
    try {
        RunExample(command);
    } catch (...) {
        threw = true;
    }
    t_failAllocations = false;
    QVERIFY(!threw);
    QCOMPARE(t_allocationsTried, 0);
    if (length == 0)
        QVERIFY2(!waitForRecord(name).isEmpty(), "the example did not start");
    QCOMPARE(childrenOfThisProcess(), QStringList());
}

void TestLauncherFaults::everyPathStartsAlike_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("forks");
    QTest::newRow("close_range, clone") << "auto" << "clone";
    QTest::newRow("/proc/self/fd, clone") << "proc-fd" << "clone";
    QTest::newRow("loop to the hard limit, clone") << "loop" << "clone";
    QTest::newRow("close_range, fork()") << "auto" << "portable";
    QTest::newRow("loop to the hard limit, fork()") << "loop" << "portable";
}

void TestLauncherFaults::everyPathStartsAlike()
{
    // launch_hooked, in a process of its own with an inheritable descriptor
    // above its soft limit, starts the example on the path of the row.
    // The probe opens a free pseudo-terminal, if there are any here, as a
    // program that wants a controlling terminal would.
    QFETCH(QString, closing);
    QFETCH(QString, forks);
    QProcess parent;
    parent.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
        environment.insert("PROBE_OPEN_TTY", QString::fromLocal8Bit(ptsname(master)));
    parent.setProcessEnvironment(environment);
    parent.start(LAUNCH_HOOKED_PATH, {"7", closing, forks});
    const bool finished = parent.waitForFinished(30000);
    const QString record = waitForRecord("7.exe");
    if (master >= 0)
        close(master);
    QVERIFY(finished);
    QCOMPARE(parent.exitCode(), 0); // and no child of its own left
    const auto fields = probeFields(record);
    QCOMPARE(fields["fds"], QString("0,1,2"));
    QCOMPARE(fields["argc"], QString("1"));
    QVERIFY(fields["ppid"] != QString::number(parent.processId()));
    QCOMPARE(fields["pgid"], fields["sid"]);
    QVERIFY(fields["sid"] != fields["pid"]);
    QCOMPARE(fields["tty"], QString("none"));
    QCOMPARE(fields["blocked"], QString());
    QTRY_COMPARE(processesOfSession(fields["sid"], fields["pid"]), QStringList());
}

QTEST_GUILESS_MAIN(TestLauncherFaults)
#include "tst_launcher_faults.moc"

// Tests of the example launch command: the command line built from the
// chooser's text, and starting it as a real child process: what the started
// program gets (session, terminal, descriptors, signals) and what the caller
// keeps (errno, no child of its own).
#include "children.h"
#include "launcher.h"
#include "probe_records.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using launcher::BuildExampleCommand;
using launcher::RunExample;

namespace {

// Goes by the size, not by a terminator, so that a NUL byte inside the array, as in a row of
// keepsErrno, still reaches the launcher.
std::string bytes(const QByteArray &a) { return std::string(a.constData(), size_t(a.size())); }

// The rule in its literal form: while the text holds a space, delete from its
// start up to and including the first space; then add prefix and suffix.
std::string passByPassCommand(std::string text)
{
    // Each pass removes at least the space it found, so the loop ends. "one  two" becomes " two",
    // then "two"; with a space at the end nothing is left, and the command is "examples\.exe".
    for (std::size_t space; (space = text.find(' ')) != std::string::npos;)
        text.erase(0, space + 1);
    return "examples\\" + text + ".exe";
}

} // namespace

// Each test, and each row of a data-driven one, runs in a fresh temporary folder that init makes
// current, since commands, probe and log all use relative paths. A start is seen through the line
// the probe appends to "<name>.log"; that nothing started can only be seen as the absence of a
// change after a short pause.
class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void buildsCommand_data();
    void buildsCommand();
    void matchesPassByPassOnAllShortTexts();
    void matchesPassByPassOnRandomTexts();
    void megabyteText_data();
    void megabyteText();

    void init();
    void cleanup();
    void startsExample();
    void failsSilently_data();
    void failsSilently();
    void leavesNoZombie();
    void childOutlivesParent();
    void hostileTextRunsNoShell_data();
    void hostileTextRunsNoShell();
    void namesWithShellCharactersStartLiterally();
    void nulByteStartsNothing();
    void keepsErrno_data();
    void keepsErrno();
    void noTerminalToTake();
    void defaultSignals();
    void standardDescriptors_data();
    void standardDescriptors();

private:
    // Owned by the fixture: made in init, deleted in cleanup.
    QTemporaryDir *m_dir = nullptr;
    QString m_previousFolder;
};

void TestLauncher::buildsCommand_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("fractions, UTF-8") << QByteArray("Арифметические действия с дробями 1")
                                      << QByteArray("examples\\1.exe");
    QTest::newRow("sieve, UTF-8") << QByteArray("Решето Эратосфена 7")
                                  << QByteArray("examples\\7.exe");
    QTest::newRow("Fermat, UTF-8") << QByteArray("Поиск множителей методом Ферма 12")
                                   << QByteArray("examples\\12.exe");
    QTest::newRow("canonical GCD, UTF-8")
        << QByteArray("Нахождение НОД по каноническому разложению 8")
        << QByteArray("examples\\8.exe");
    // "Решето Эратосфена 7" in Windows-1251.
    QTest::newRow("sieve, cp1251")
        << QByteArray("\xD0\xE5\xF8\xE5\xF2\xEE \xDD\xF0\xE0\xF2\xEE\xF1\xF4\xE5\xED\xE0 7")
        << QByteArray("examples\\7.exe");
    QTest::newRow("cp1251 last word kept byte for byte")
        << QByteArray("\xD0\xE5\xF8\xE5\xF2\xEE \xDD\xF0\xE0")
        << QByteArray("examples\\\xDD\xF0\xE0.exe");
    QTest::newRow("typed number") << QByteArray("7") << QByteArray("examples\\7.exe");
    QTest::newRow("typed word") << QByteArray("abc") << QByteArray("examples\\abc.exe");
    QTest::newRow("two spaces") << QByteArray("one  two") << QByteArray("examples\\two.exe");
    QTest::newRow("leading space") << QByteArray(" 5") << QByteArray("examples\\5.exe");
    // Nothing follows the last space, so the name before ".exe" is empty. failsSilently starts a
    // command of this form.
    QTest::newRow("trailing space") << QByteArray("Решето 7 ") << QByteArray("examples\\.exe");
    QTest::newRow("empty") << QByteArray("") << QByteArray("examples\\.exe");
    QTest::newRow("only spaces") << QByteArray("   ") << QByteArray("examples\\.exe");
    QTest::newRow("tab is no separator") << QByteArray("a b\tc") << QByteArray("examples\\b\tc.exe");
    // The literal is split because a hex escape takes in every hex digit after it: "\xA0c" would
    // be read as one escape too large for a char. The same goes for the "9" in the next row.
    QTest::newRow("no-break space is no separator")
        << QByteArray("a b\xC2\xA0" "c") << QByteArray("examples\\b\xC2\xA0" "c.exe");
    QTest::newRow("cp1251 no-break space") << QByteArray("x\xA0" "9")
                                           << QByteArray("examples\\x\xA0" "9.exe");
    // Only spaces matter to the builder: a backslash or ".." in the last word goes into the
    // command unchanged.
    QTest::newRow("backslash kept") << QByteArray("a ..\\x") << QByteArray("examples\\..\\x.exe");
}

void TestLauncher::buildsCommand()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, command);
    const std::string built = BuildExampleCommand(bytes(text));
    QCOMPARE(QByteArray::fromStdString(built), command);
    // Also ties the pass-by-pass model to the rows, since the exhaustive and random tests have
    // only that model to compare with.
    QCOMPARE(built, passByPassCommand(bytes(text)));
}

void TestLauncher::matchesPassByPassOnAllShortTexts()
{
    // Every text of up to 7 characters over an alphabet with the separator,
    // two characters that are not separators, and a letter.
    const char alphabet[] = {' ', '\t', '\xA0', 'a'};
    for (int length = 0; length <= 7; ++length) {
        std::string text(size_t(length), ' ');
        int total = 1;
        for (int i = 0; i < length; ++i)
            total *= 4;
        // The digits of code in base 4, lowest first, choose the characters: for length 2, code 6
        // has the digits 2 and 1, which gives "\xA0\t". Length 0 has a total of 1, so the empty
        // text is checked once.
        for (int code = 0; code < total; ++code) {
            for (int i = 0, c = code; i < length; ++i, c /= 4)
                text[size_t(i)] = alphabet[c % 4];
            if (BuildExampleCommand(text) != passByPassCommand(text))
                QFAIL(qPrintable("differs for \"" + QByteArray::fromStdString(text).toPercentEncoding() + "\""));
        }
    }
}

void TestLauncher::matchesPassByPassOnRandomTexts()
{
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20261218);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random.bounded(200), '\0');
        // About one character in four is made a space, so most texts have several words. The
        // others are drawn from 1 to 255, the upper bound being exclusive: NUL is left out, and 32
        // may add a further space.
        for (char &c : text)
            c = random.bounded(4) == 0 ? ' ' : char(random.bounded(1, 256));
        if (BuildExampleCommand(text) != passByPassCommand(text))
            QFAIL(qPrintable("differs for \"" + QByteArray::fromStdString(text).toPercentEncoding() + "\""));
    }
}

void TestLauncher::megabyteText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("command");
    const int mega = 1 << 20;
    QTest::newRow("no space") << QByteArray(mega, '7') << "examples\\" + QByteArray(mega, '7') + ".exe";
    QByteArray spaced;
    // 524288 turns of two bytes make 1048576 bytes, half of them spaces, and the text ends with a
    // space: hence the empty name in the last row, and the "12" added in the one before it.
    for (int i = 0; i < mega / 2; ++i)
        spaced += "a ";
    QTest::newRow("every second byte a space") << spaced + "12" << QByteArray("examples\\12.exe");
    QTest::newRow("ends with a space") << spaced << QByteArray("examples\\.exe");
}

void TestLauncher::megabyteText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, command);
    // Compared with the row's command alone: passByPassCommand would move the rest of the text
    // once for each of the half million spaces.
    QCOMPARE(QByteArray::fromStdString(BuildExampleCommand(bytes(text))), command);
}

void TestLauncher::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestLauncher::cleanup()
{
    // The folder is left before it is deleted, so that the process does not stay in a current
    // folder that no longer exists.
    QDir::setCurrent(m_previousFolder);
    delete m_dir;
    m_dir = nullptr;
}

void TestLauncher::startsExample()
{
    QVERIFY(installProbe("7.exe"));
    RunExample(BuildExampleCommand("Решето Эратосфена 7"));
    const QString record = waitForRecord("7.exe");
    QVERIFY2(!record.isEmpty(), "examples/7.exe did not run");
    QCOMPARE(record.count('\n'), 0); // started once

    const auto fields = probeFields(record);
    QCOMPARE(fields["argc"], QString("1"));      // argv[0] alone
    QCOMPARE(fields["fds"], QString("0,1,2"));   // nothing inherited beyond 0-2
    QVERIFY(fields["ppid"] != QString::number(getpid())); // not our child
    // A session and a process group of its own, whose leader (the
    // intermediate) is not the example.
    QVERIFY(fields["sid"] != QString::number(getsid(0)));
    QCOMPARE(fields["pgid"], fields["sid"]);
    QVERIFY(fields["sid"] != fields["pid"]);
    QCOMPARE(fields["tty"], QString("none"));
    // Nothing of the start is left in that session but the example.
    QTRY_COMPARE(processesOfSession(fields["sid"], fields["pid"]), QStringList());
}

void TestLauncher::failsSilently_data()
{
    QTest::addColumn<QString>("probeName");
    QTest::addColumn<bool>("runBit");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("missing program") << "7.exe" << true << QByteArray("Пример 9");
    // With no probe name nothing is installed, so examples/ itself does not exist.
    QTest::newRow("missing examples folder") << QString() << true << QByteArray("Пример 7");
    QTest::newRow("no run bit") << "7.exe" << false << QByteArray("Пример 7");
    QTest::newRow("empty last word") << "7.exe" << true << QByteArray("Пример 7 ");
    QTest::newRow("empty text") << "7.exe" << true << QByteArray();
    // Installing the probe as 5.exe/x makes 5.exe a folder: the command "examples\5.exe" then
    // names something that exists but cannot be executed.
    QTest::newRow("a folder, not a program") << "5.exe/x" << true << QByteArray("5");
}

void TestLauncher::failsSilently()
{
    QFETCH(QString, probeName);
    QFETCH(bool, runBit);
    QFETCH(QByteArray, text);
    if (!probeName.isEmpty()) {
        QVERIFY(installProbe(probeName, runBit ? QFile::ExeOwner : QFile::Permissions()));
    }
    // Taken after the install, so a difference can only come from the start: a log, or an examples
    // folder made on the way.
    const QStringList before = folderListing();
    RunExample(BuildExampleCommand(bytes(text)));
    // Nothing announces that a start did not take place. A probe started by mistake would write
    // its log a moment later, so it gets that moment before the listings are compared.
    QThread::msleep(100);
    QCOMPARE(folderListing(), before);
    QVERIFY(childrenOfThisProcess().isEmpty());
}

void TestLauncher::leavesNoZombie()
{
    QVERIFY(installProbe("7.exe"));
    for (int i = 0; i < 5; ++i)
        RunExample("examples\\7.exe");
    // RunExample reaps its intermediate child before it returns, and the
    // program itself belongs to another parent: no child of ours remains,
    // whether the programs are still running or have already ended.
    QCOMPARE(childrenOfThisProcess(), QStringList());
    // waitForRecord trims the final newline, so five lines hold four newlines.
    QCOMPARE(waitForRecord("7.exe", 5).count('\n'), 4);
    QCOMPARE(childrenOfThisProcess(), QStringList());
}

void TestLauncher::childOutlivesParent()
{
    QVERIFY(installProbe("7.exe"));
    QProcess parent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable passes through launch_once to the probe, which splits 1500 into 1 second and
    // 500000000 nanoseconds and sleeps before it writes its line.
    environment.insert("PROBE_SLEEP_MS", "1500");
    parent.setProcessEnvironment(environment);
    parent.setWorkingDirectory(QDir::currentPath());
    parent.start(LAUNCH_ONCE_PATH, {"Решето Эратосфена 7"});
    QVERIFY(parent.waitForFinished(10000));
    QCOMPARE(parent.exitCode(), 0);
    // Relies on launch_once ending before the 1500 ms are over. If RunExample waited for the
    // example, the log would already be there.
    QVERIFY2(!QFile::exists("7.exe.log"), "the example should still be sleeping");
    // The parent is gone; the example goes on and finishes its work.
    QVERIFY2(!waitForRecord("7.exe").isEmpty(), "the example did not survive its parent");
}

void TestLauncher::hostileTextRunsNoShell_data()
{
    QTest::addColumn<QByteArray>("text");
    // In the rows with spaces only the last word survives BuildExampleCommand: "a;touch pwned"
    // becomes "examples\pwned.exe". The ${IFS} rows hold no space, so their shell syntax reaches
    // RunExample whole, and a shell would expand ${IFS} to a separator.
    QTest::newRow("command substitution") << QByteArray("$(touch pwned)");
    QTest::newRow("substitution without spaces") << QByteArray("$(touch${IFS}pwned)");
    QTest::newRow("semicolon") << QByteArray("a;touch pwned");
    QTest::newRow("semicolon, one word") << QByteArray("7;touch${IFS}pwned;");
    QTest::newRow("backquotes") << QByteArray("`touch pwned`");
    QTest::newRow("backquotes, one word") << QByteArray("`touch${IFS}pwned`");
    QTest::newRow("pipe and redirect") << QByteArray("7|tee${IFS}pwned>pwned");
    QTest::newRow("and-list") << QByteArray("x&&touch${IFS}pwned");
}

void TestLauncher::hostileTextRunsNoShell()
{
    QFETCH(QByteArray, text);
    QVERIFY(installProbe("7.exe"));
    const QStringList before = folderListing();
    RunExample(BuildExampleCommand(bytes(text)));
    QThread::msleep(200);
    // Covers a file left by touch or tee as well as a log of 7.exe, so text that was run only in
    // part shows too.
    QCOMPARE(folderListing(), before);
}

void TestLauncher::namesWithShellCharactersStartLiterally()
{
    // A program whose name holds shell syntax is started by that very name,
    // and nothing in the name is run.
    const QString name = "$(touch${IFS}pwned);`touch${IFS}pwned`.exe";
    QVERIFY(installProbe(name));
    // The builder drops "x "; the rest has no space and becomes the file name whole.
    RunExample(BuildExampleCommand("x $(touch${IFS}pwned);`touch${IFS}pwned`"));
    QVERIFY(!waitForRecord(name).isEmpty());
    QVERIFY(!QFile::exists("pwned"));
}

void TestLauncher::nulByteStartsNothing()
{
    QVERIFY(installProbe("7.exe"));
    // The count keeps what follows the NUL: 14 bytes of "examples\7.exe", the NUL, and 10 of "
    // other.exe" make 25. Without it the string would end at the NUL and name the installed
    // program.
    const std::string command("examples\\7.exe\0 other.exe", 25);
    RunExample(command);
    QThread::msleep(200);
    // This log would appear if the command were cut at the NUL and its first part started.
    QVERIFY(!QFile::exists("7.exe.log"));
    QVERIFY(childrenOfThisProcess().isEmpty());
}

void TestLauncher::keepsErrno_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("starts");
    QTest::newRow("started") << QByteArray("examples\\7.exe") << true;
    QTest::newRow("missing program") << QByteArray("examples\\9.exe") << false;
    QTest::newRow("no run bit") << QByteArray("examples\\6.exe") << false;
    QTest::newRow("a folder: execve fails") << QByteArray("examples\\5.exe") << false;
    // 14 bytes, the NUL and the "x" make 16; as above, the part before the NUL names a program
    // that exists.
    QTest::newRow("NUL byte") << QByteArray("examples\\7.exe\0x", 16) << false;
    QTest::newRow("longer than PATH_MAX") << "examples\\" + QByteArray(5000, '7') << false;
}

void TestLauncher::keepsErrno()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, starts);
    // Every row gets the same three entries, a program, a file without the run bit and a folder,
    // so the command alone decides the outcome.
    QVERIFY(installProbe("7.exe"));
    QVERIFY(installProbe("6.exe", QFile::Permissions()));
    QVERIFY(QDir().mkpath("examples/5.exe"));
    // Two values that no call on the way sets.
    for (const int before : {EDOM, 0}) {
        // EDOM shows up a call that clears or replaces errno, 0 one that leaves an error behind in
        // it.
        errno = before;
        RunExample(bytes(command));
        QCOMPARE(errno, before);
    }
    // The loop gave the command twice, once for each value, so two lines are due, with one newline
    // between them after trimming.
    if (starts)
        QCOMPARE(waitForRecord("7.exe", 2).count('\n'), 1);
    QCOMPARE(childrenOfThisProcess(), QStringList());
}

void TestLauncher::noTerminalToTake()
{
    // A free pseudo-terminal: a session leader without a controlling
    // terminal that opens it without O_NOCTTY gets it as its own.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        QSKIP("no pseudo-terminals here");
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    // ptsname returns static storage, so the name is copied at once; a null result becomes an
    // empty array, which the check after it catches.
    const QByteArray terminal = ptsname(master);
    QVERIFY(!terminal.isEmpty());

    QVERIFY(installProbe("7.exe"));
    // The probe reads this from the environment it inherits. It is set for this one start only, so
    // that later tests do not open a terminal.
    qputenv("PROBE_OPEN_TTY", terminal);
    RunExample("examples\\7.exe");
    qunsetenv("PROBE_OPEN_TTY");
    const auto fields = probeFields(waitForRecord("7.exe"));
    // Closed only after the record is read: without its master the terminal could not be opened,
    // and "none" would prove nothing.
    close(master);
    QCOMPARE(fields["tty"], QString("none"));
    // This is what keeps the terminal away: only a session leader can acquire one by opening it.
    QVERIFY(fields["sid"] != fields["pid"]);
    QVERIFY(fields["pgid"] != fields["pid"]);
}

void TestLauncher::defaultSignals()
{
    // Ignored and blocked signals of ours are not the example's.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldUsr1 {};
    struct sigaction oldPipe {};
    // Both ignored signals and the blocked mask survive execve, so they would reach the example
    // unless they were reset on the way.
    sigaction(SIGUSR1, &ignore, &oldUsr1);
    sigaction(SIGPIPE, &ignore, &oldPipe);
    sigset_t blocked;
    sigset_t oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);

    QVERIFY(installProbe("7.exe"));
    RunExample("examples\\7.exe");

    sigset_t mask;
    // One call puts the old mask back and hands over the one RunExample left, for the check below;
    // the call for SIGUSR1 does the same with its action. Both come before the checks, which leave
    // the function on failure.
    pthread_sigmask(SIG_SETMASK, &oldMask, &mask);
    struct sigaction usr1 {};
    sigaction(SIGUSR1, &oldUsr1, &usr1);
    sigaction(SIGPIPE, &oldPipe, nullptr);
    // Ours are as they were.
    QCOMPARE(sigismember(&mask, SIGUSR2), 1);
    QVERIFY(usr1.sa_handler == SIG_IGN);

    const auto fields = probeFields(waitForRecord("7.exe"));
    // A missing field reads as an empty string too, so without this an empty record would pass for
    // an example with no blocked or ignored signals.
    QVERIFY2(fields.contains("blocked"), "the example did not run");
    QCOMPARE(fields["blocked"], QString());
    QCOMPARE(fields["ignored"], QString());
}

void TestLauncher::standardDescriptors_data()
{
    // What launch_once does to its 0-2 before it starts the example (o leave,
    // c close, x close-on-exec), and what the example has there (o the
    // program's, n /dev/null).
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("example");
    QTest::newRow("all open") << "ooo" << "ooo";
    // launch_once's own open of /dev/null lands on 0 here, but it is copied to 40 and closed
    // again, so all three are closed when RunExample is called.
    QTest::newRow("all closed") << "ccc" << "nnn";
    QTest::newRow("0 closed") << "coo" << "noo";
    QTest::newRow("1 closed") << "oco" << "ono";
    QTest::newRow("2 closed") << "ooc" << "oon";
    QTest::newRow("0 and 2 closed") << "coc" << "non";
    // These are still open in launch_once but would vanish at the example's execve, so they count
    // as missing and /dev/null takes their place.
    QTest::newRow("all close-on-exec") << "xxx" << "nnn";
    QTest::newRow("1 close-on-exec, 0 closed") << "cxo" << "nno";
}

void TestLauncher::standardDescriptors()
{
    QFETCH(QString, program);
    QFETCH(QString, example);
    QVERIFY(installProbe("7.exe"));
    QProcess parent;
    parent.setWorkingDirectory(QDir::currentPath());
    // QProcess gives launch_once pipes for 0-2, so a descriptor passed on reads as 'o' even when
    // the tests themselves run with /dev/null there.
    parent.start(LAUNCH_ONCE_PATH, {"7", program});
    QVERIFY(parent.waitForFinished(10000));
    QCOMPARE(parent.exitCode(), 0);
    const auto fields = probeFields(waitForRecord("7.exe"));
    QCOMPARE(fields["std"], example);
    QCOMPARE(fields["fds"], QString("0,1,2")); // launch_once's descriptor 40 not among them
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"

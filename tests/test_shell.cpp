// The shell launcher: its result texts, and the detached xdg-open handover with a fake opener.
#include "links/shell_open.h"

#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace brolvent;

namespace {

// The expected texts for codes 2, 3 and 0, compared byte for byte with the spacing included.
const QByteArray file_not_found = "2, Error: File not found.  Couldn't Execute!";
const QByteArray path_not_found = "3, Error: Path not found. Couldn't Execute!";
const QByteArray out_of_resources = "0, Error: Out of Memory/Resources. Couldn't Execute!";

// A name full of what a shell would act on: quotes, blanks, substitutions,
// separators and redirections. Any of the touches running leaves a file behind.
const QByteArray shell_syntax = "it's \"quoted\" $(touch y); touch x `touch z` & | <> \n touch w";

QByteArray call(const QByteArray& item)
{
    // Returns the launcher's result as bytes so QCOMPARE can show any difference; every call here
    // passes 1 as the second argument.
    return QByteArray::fromStdString(shell_open(item.toStdString(), 1));
}

// The parent process id from /proc/<pid>/stat, or 0 when the process is gone.
qint64 parent_of(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // "pid (command) state ppid ...": the command may hold blanks and parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Parsing starts after the last ')' so that a command such as "a) b" cannot shift the fields:
    // in "42 (a) b) S 7 ..." the text after ") " is "S 7 ...", where field 0 is the state and
    // field 1 the parent id, 7.
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// Every process, zombies included, whose parent is this test.
QList<qint64> own_children()
{
    QList<qint64> children;
    // Numeric entries are process ids; others, such as "self", fail the toLongLong check below and
    // are skipped.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // A zombie keeps its /proc entry with this test as its parent, so unreaped children are
        // found as well.
        if (numeric && parent_of(pid) == ::getpid())
            children.append(pid);
    }
    return children;
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void result_text_data();
    void result_text();
    void hands_the_item_over_whole_data();
    void hands_the_item_over_whole();
    void reports_missing_paths_data();
    void reports_missing_paths();
    void without_a_usable_opener_data();
    void without_a_usable_opener();
    void does_not_wait_for_the_opener();

private:
    void install_opener(const QByteArray& first_line, QFile::Permissions permissions);
    QString record(const QString& name) const { return m_dir->filePath(QStringLiteral("record/") + name); }
    // The text is taken by value, so replace edits a copy; encodeName gives the path in the file
    // system's byte encoding, which matches the raw argument bytes the opener records.
    QByteArray with_work(QByteArray text) const { return text.replace("<work>", QFile::encodeName(m_work)); }
    QByteArrayList recorded_arguments() const;

    // Saved once in initTestCase and put back in every cleanup, because init changes PATH and the
    // current folder for each test.
    QByteArray m_saved_path;
    QString m_saved_cwd;
    // Recreated by each init and reset in cleanup, which removes the temporary folder and
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_work;
};

void TestShell::initTestCase()
{
    // initTestCase runs once, before the first init, so these are the process's own values and not
    // ones left by an earlier test.
    m_saved_path = qgetenv("PATH");
    m_saved_cwd = QDir::currentPath();
}

// Each test gets bin/ (the only folder on PATH, holding the fake opener),
// record/ (what the opener saw) and work/ (the current folder, with a few items).
void TestShell::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("record")));
    QVERIFY(root.mkpath(QStringLiteral("work/folder with blanks")));
    m_work = root.filePath(QStringLiteral("work"));

    // Empty files whose names a launcher could misread: a leading dash as an option, a letter and
    // a colon as a scheme, and shell syntax as commands.
    for (const QByteArray& name : {QByteArray("plain.txt"), QByteArray("-dash.txt"),
             QByteArray("c:notes.txt"), shell_syntax + ".txt"}) {
        QFile file(m_work + '/' + QFile::decodeName(name));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    }
    // The link points at gone.txt, which is never created, so the link exists while its target
    // does not.
    QVERIFY(QFile::link(m_work + "/gone.txt", m_work + "/dangling"));

    install_opener("#!/bin/sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only bin/ is searched, so the fake opener is the only one that can be found; the script sets
    // its own PATH for the sh utilities it needs.
    qputenv("PATH", QFile::encodeName(root.filePath(QStringLiteral("bin"))));
    // Relative items in the tests resolve against work/.
    QVERIFY(QDir::setCurrent(m_work));
}

void TestShell::cleanup()
{
    // Lets a held opener finish; it gives up on its own if this never runs.
    QFile::remove(record(QStringLiteral("hold")));
    // The current folder goes back first, so that m_dir.reset() does not delete the folder this
    // process is working in.
    QDir::setCurrent(m_saved_cwd);
    qputenv("PATH", m_saved_path);
    m_dir.reset();
}

// The fake opener: writes its process id, then its arguments NUL-separated
// (each file complete when it appears), then waits while record/hold exists
// (60 s at most) and finally writes record/finished.
void TestShell::install_opener(const QByteArray& first_line, QFile::Permissions permissions)
{
    QByteArray quoted = QFile::encodeName(m_dir->filePath(QStringLiteral("record")));
    // Inside single quotes sh allows no escape, so each quote becomes '\'' (close, escaped quote,
    // reopen): a'b ends up as 'a'\''b'.
    quoted.replace('\'', "'\\''");
    // The script writes into .part files and then renames them, so the test, which polls for pid
    // and args, never reads half a file.
    const QByteArray script = first_line + "\n"
        + "PATH=/usr/bin:/bin\n"
          "record='"
        + quoted + "'\n"
        + "echo $$ > \"$record/pid.part\" && mv \"$record/pid.part\" \"$record/pid\"\n"
          "printf '%s\\0' \"$@\" > \"$record/args.part\" && mv \"$record/args.part\" \"$record/args\"\n"
          "n=0\n"
          "while [ -e \"$record/hold\" ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done\n"
          ": > \"$record/finished\"\n";
    QFile opener(m_dir->filePath(QStringLiteral("bin/xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(opener.write(script) == script.size());
    opener.close();
    // Permissions are set last, after the content is written; without ExeOwner the file still sits
    // on PATH but cannot be run.
    QVERIFY(opener.setPermissions(permissions));
}

QByteArrayList TestShell::recorded_arguments() const
{
    QFile file(record(QStringLiteral("args")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // printf ends each argument with a NUL, so "a\0b\0" splits into a, b and an empty last piece;
    // with no arguments the file is empty, and the single empty piece is dropped as well.
    QByteArrayList arguments = file.readAll().split('\0');
    arguments.removeLast(); // after the last argument's terminator
    return arguments;
}

void TestShell::result_text_data()
{
    // The cases cover these mappings: 0, 2, 3 and 11 give their error texts, 5 and 32 give only
    // the number, 31 depends on whether Open With was started, and 33 and 42 give "-1".
    QTest::addColumn<int>("r");
    QTest::addColumn<bool>("open_with_started");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("0 out of memory") << 0 << false << out_of_resources;
    QTest::newRow("2 file not found") << 2 << false << file_not_found;
    QTest::newRow("3 path not found") << 3 << false << path_not_found;
    QTest::newRow("5 access denied, unlisted") << 5 << false << QByteArray("5");
    QTest::newRow("11 bad format") << 11 << false
                                   << QByteArray("11, Error:  Bad File Format. Couldn't Execute!");
    QTest::newRow("31 with Open With started") << 31 << true << QByteArray("-1");
    QTest::newRow("31 without Open With") << 31 << false << QByteArray("0");
    QTest::newRow("32 last error code") << 32 << false << QByteArray("32");
    QTest::newRow("33 first success") << 33 << false << QByteArray("-1");
    QTest::newRow("42 success") << 42 << false << QByteArray("-1");
    QTest::newRow("Open With flag ignored outside 31") << 2 << true << file_not_found;
}

void TestShell::result_text()
{
    QFETCH(int, r);
    QFETCH(bool, open_with_started);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(shell_result_text(r, open_with_started)), expected);
}

void TestShell::hands_the_item_over_whole_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("expected_argument");

    // Each item is expected to reach the opener as exactly one argument, unchanged except for the
    // relative names made absolute and the text cut at a NUL.
    const QByteArray web = "https://www.quillmark.example/software?lang=en&v=2#top";
    QTest::newRow("web address") << web << web;
    const QByteArray web_syntax = "https://www.quillmark.example/" + shell_syntax;
    QTest::newRow("web address with shell syntax") << web_syntax << web_syntax;
    const QByteArray mail = "mailto:orders@quillmark.example?subject=Lens%20order";
    QTest::newRow("mail address") << mail << mail;
    // A scheme made of letters, digits, '+', '-' and '.' passes through as an address and is not
    // resolved against work/.
    QTest::newRow("unknown scheme is not a path")
        << QByteArray("x-brolvent+test.1:nowhere") << QByteArray("x-brolvent+test.1:nowhere");
    QTest::newRow("existing file") << QByteArray("<work>/plain.txt") << QByteArray("<work>/plain.txt");
    QTest::newRow("file name with shell syntax")
        << QByteArray("<work>/" + shell_syntax + ".txt") << QByteArray("<work>/" + shell_syntax + ".txt");
    QTest::newRow("folder with blanks")
        << QByteArray("<work>/folder with blanks") << QByteArray("<work>/folder with blanks");
    // Once made absolute, "-dash.txt" starts with '/', so the opener cannot take it for an option.
    QTest::newRow("relative name made absolute, no option")
        << QByteArray("-dash.txt") << QByteArray("<work>/-dash.txt");
    // Unlike the unknown scheme above, a single letter before a colon counts as a relative file
    // name and is made absolute.
    QTest::newRow("one letter before a colon is a name")
        << QByteArray("c:notes.txt") << QByteArray("<work>/c:notes.txt");
    // An existing file address is handed over still percent-encoded.
    QTest::newRow("file address of an existing folder") << QByteArray("file://<work>/folder%20with%20blanks")
                                                        << QByteArray("file://<work>/folder%20with%20blanks");
    // toStdString keeps the NUL, yet only the text before it reaches the opener.
    QTest::newRow("text after a NUL is not part of the item") << QByteArray("https://www.quillmark.example/")
            + '\0' + "; touch x" << QByteArray("https://www.quillmark.example/");
}

void TestShell::hands_the_item_over_whole()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, expected_argument);
    // System is included so that links, dangling ones too, are part of the listing that is
    // compared after the call.
    const QStringList before = QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    // "-1" is the success text.
    QCOMPARE(call(with_work(item)), QByteArray("-1"));
    // The opener runs detached, so its record can appear some time after the call has returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record(QStringLiteral("args"))), 20000);
    // Exactly one argument, not split at blanks or at shell syntax.
    QCOMPARE(recorded_arguments(), QByteArrayList{with_work(expected_argument)});
    // Substitutions would have run before the opener; nothing else was started.
    QCOMPARE(QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
}

void TestShell::reports_missing_paths_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("expected");

    // A missing last part gives file-not-found, while a missing parent, or one that is not a
    // folder, gives path-not-found.
    QTest::newRow("missing file") << QByteArray("<work>/missing.txt") << file_not_found;
    QTest::newRow("missing folder") << QByteArray("<work>/no such folder/missing.txt") << path_not_found;
    QTest::newRow("relative missing file") << QByteArray("missing.txt") << file_not_found;
    QTest::newRow("relative missing folder") << QByteArray("no-such-folder/missing.txt") << path_not_found;
    QTest::newRow("missing folder named with a slash")
        << QByteArray("<work>/no-such-folder/") << path_not_found;
    QTest::newRow("file used as a folder") << QByteArray("<work>/plain.txt/missing.txt") << path_not_found;
    // The link itself exists, yet its missing target counts as a missing file.
    QTest::newRow("dangling link") << QByteArray("<work>/dangling") << file_not_found;
    // Read as a relative name in work/, which holds no such file.
    QTest::newRow("shell syntax, missing") << QByteArray("; touch x") << file_not_found;
    QTest::newRow("file address, missing file")
        << QByteArray("file://<work>/missing%20file.txt") << file_not_found;
    // The scheme matches in upper case, and %20 is decoded before the folder is checked.
    QTest::newRow("file address, missing folder, upper case")
        << QByteArray("FILE://<work>/no%20such%20folder/x.txt") << path_not_found;
    QTest::newRow("empty item") << QByteArray() << file_not_found;
}

void TestShell::reports_missing_paths()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, expected);
    QCOMPARE(call(with_work(item)), expected);
}

void TestShell::without_a_usable_opener_data()
{
    QTest::addColumn<QByteArray>("opener"); // "none", or the first line of an opener script
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray web = "https://www.quillmark.example/software";
    // Without an opener, an existing item or a web address gives "0", but a missing file is still
    // reported with its own text.
    QTest::newRow("no opener, web address") << QByteArray("none") << false << web << QByteArray("0");
    QTest::newRow("no opener, existing file")
        << QByteArray("none") << false << QByteArray("<work>/plain.txt") << QByteArray("0");
    QTest::newRow("no opener, missing file checked first")
        << QByteArray("none") << false << QByteArray("<work>/missing.txt") << file_not_found;
    // A non-executable opener on PATH gives the same "0" as no opener.
    QTest::newRow("opener not executable") << QByteArray("#!/bin/sh") << false << web << QByteArray("0");
    // The script exists and may be run, but its interpreter does not, so starting fails and the
    // result is the out-of-resources text.
    QTest::newRow("opener cannot start")
        << QByteArray("#!/nonexistent/interpreter") << true << web << out_of_resources;
}

void TestShell::without_a_usable_opener()
{
    QFETCH(QByteArray, opener);
    QFETCH(bool, executable);
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, expected);

    // Removing the installed opener leaves bin/ empty, and bin/ is the only folder on PATH.
    if (opener == "none")
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("bin/xdg-open"))));
    else
        install_opener(opener,
            executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                       : QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(call(with_work(item)), expected);
}

// The opener is held until the test lets it go, so it cannot finish while
// shell_open runs: a launcher that waited for it would return only after the
// opener gave up, with record/finished already written.
void TestShell::does_not_wait_for_the_opener()
{
    // hold must exist before the call so that the opener waits from the moment it starts.
    QFile hold(record(QStringLiteral("hold")));
    QVERIFY(hold.open(QIODevice::WriteOnly));
    hold.close();

    QCOMPARE(call("https://www.quillmark.example/software"), QByteArray("-1"));
    // Checked right after the call returns, while the opener is still held.
    QVERIFY(!QFile::exists(record(QStringLiteral("finished"))));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record(QStringLiteral("args"))), 20000);
    QFile pid_file(record(QStringLiteral("pid")));
    QVERIFY(pid_file.open(QIODevice::ReadOnly));
    const qint64 opener_pid = pid_file.readAll().trimmed().toLongLong();
    QVERIFY(opener_pid > 0);
    // Running, but not ours: detached, with no child (or zombie) of the caller left.
    QVERIFY(parent_of(opener_pid) != 0);
    QVERIFY(parent_of(opener_pid) != ::getpid());
    // The launcher leaves this process with no children at all, not even a zombie.
    QCOMPARE(own_children(), QList<qint64>{});

    // Removing hold ends the opener's wait loop, and finished then shows that it ran to its end.
    QVERIFY(hold.remove());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record(QStringLiteral("finished"))), 20000);
}

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"

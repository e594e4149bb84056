// Throwaway PostgreSQL cluster.
#include "pg_server.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <pwd.h>
#include <unistd.h>

namespace quilor::e2e {

namespace {
// Builds a private PostgreSQL cluster in a temporary folder and runs it through the installed
// initdb and pg_ctl. create() prepares the folder and the cluster and then calls start(); stop()
// and start() can follow in turn on the same data. The three go through runTool(), which changes
// to the postgres user when run as root. select() and conninfo() reach the server through its
// socket in the same folder.
constexpr int kPort = 5432;  // the socket's name only: nothing listens on TCP
const char* const kUser = "quilor";
}  // namespace

// The server must be down before dir_ is destroyed, which removes the folder with its data and
// socket. A destructor has no way to return the error, so it is dropped.
PgServer::~PgServer() {
    QString error;
    if (running_) stop(error);
}

QString PgServer::binDir() {
    QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, newest first: 17, 15, 9. As text, 9 would come before 17. A name that
    // is no whole number, such as 9.6, converts to 0 and goes last.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = "/usr/lib/postgresql/" + v + "/bin";
        if (QFileInfo(bin + "/initdb").isExecutable() && QFileInfo(bin + "/pg_ctl").isExecutable()) return bin;
    }
    return {};
}

bool PgServer::runTool(const QString& tool, const QStringList& args, QString& error) {
    QString program = binDir() + "/" + tool;
    QStringList arguments = args;
    if (geteuid() == 0) {
        // PostgreSQL will not run as root: the tools run as the postgres user.
        arguments.prepend(program);
        // Each prepend goes in front of the last, giving "runuser -u postgres -- <program>
        // <args>". The "--" keeps runuser from taking the tool's own options, such as -D, as its
        // own.
        arguments.prepend("--");
        arguments.prepend("postgres");
        arguments.prepend("-u");
        program = "runuser";
    }
    QProcess p;
    // The postgres user may have no access to the caller's current folder, but create() has made
    // it the owner of this one.
    p.setWorkingDirectory(dir_.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        error = tool + " failed: " + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool PgServer::create(QString& error) {
    if (!dir_.isValid()) {
        error = "no temporary folder";
        return false;
    }
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        // QTemporaryDir makes a folder that only its owner can enter, so it has to change hands
        // before initdb runs as postgres.
        if (!pw || chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            error = "running as root, but there is no postgres user to run the server as";
            return false;
        }
    }
    // "trust" lets clients in without a password, so conninfo() and select() give none.
    if (!runTool("initdb", {"-D", dir_.path() + "/data", "-U", kUser, "-A", "trust", "-E", "UTF8", "--locale=C",
                            "--no-sync"},
                 error))
        return false;
    return start(error);
}

bool PgServer::start(QString& error) {
    // pg_ctl passes this string through a shell, so the quotes are needed for the empty address
    // list and the folder.
    const QString options = "-c listen_addresses='' -c unix_socket_directories='" + dir_.path() + "' -p " +
                            QString::number(kPort) + " -c fsync=off";
    if (!runTool("pg_ctl", {"-D", dir_.path() + "/data", "-o", options, "-l", dir_.path() + "/server.log", "-w",
                            "-t", "60", "start"},
                 error))
        return false;
    running_ = true;
    return true;
}

// "fast" disconnects clients instead of waiting for them to leave, so a program still connected
// cannot hold up the stop.
bool PgServer::stop(QString& error) {
    if (!runTool("pg_ctl", {"-D", dir_.path() + "/data", "-m", "fast", "-w", "-t", "60", "stop"}, error))
        return false;
    running_ = false;
    return true;
}

QString PgServer::conninfo() const {
    // A host that starts with a slash is taken as the socket's folder.
    return "host=" + dir_.path() + " port=" + QString::number(kPort) + " dbname=postgres user=" + kUser;
}

std::vector<QStringList> PgServer::select(const QString& sql, QString& error) const {
    std::vector<QStringList> rows;
    error.clear();
    // The address of a local variable keeps the names of calls running at the same time apart.
    const QString name = "pg-test-" + QString::number(reinterpret_cast<quintptr>(&rows));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(dir_.path());
        db.setPort(kPort);
        db.setDatabaseName("postgres");
        db.setUserName(kUser);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql)) error = q.lastError().text();
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i) row << (q.isNull(i) ? QString() : q.value(i).toString());
                rows.push_back(row);
            }
        }
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed, hence the
    // inner block.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

}  // namespace quilor::e2e

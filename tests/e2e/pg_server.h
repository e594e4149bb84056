// A throwaway PostgreSQL server for the end-to-end tests: Debian's initdb and pg_ctl make a
// cluster in a temporary folder that listens on a local socket only (no TCP). Run as root, the
// server runs as the "postgres" user, as PostgreSQL refuses to run as root.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace quilor::e2e {

class PgServer {
public:
    ~PgServer();
    /// The folder of initdb and pg_ctl; empty when PostgreSQL is not installed.
    static QString binDir();
    /// Makes the cluster and starts it; false with `error`.
    bool create(QString& error);
    bool start(QString& error);
    bool stop(QString& error);
    /// The connection setting the program takes with --records-server.
    QString conninfo() const;
    /// Rows of a query, each as texts; `error` set when the query failed.
    std::vector<QStringList> select(const QString& sql, QString& error) const;

private:
    bool runTool(const QString& tool, const QStringList& args, QString& error);
    QTemporaryDir dir_;
    bool running_ = false;
};

}  // namespace quilor::e2e

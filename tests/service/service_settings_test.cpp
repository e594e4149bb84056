// The service's settings from the command line: a token file that users other than its owner may
// read or write is refused, as ssh refuses such a key (the mode bits decide, whoever runs the
// program, root included).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/command_line.h"
#include "service/service_settings.h"

namespace quilor {
namespace {

TEST(ServiceSettings, RefusesATokenFileOthersMayReadOrWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using P = QFileDevice;
    struct Case {
        const char* what;
        QFileDevice::Permissions mode;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"0600", P::ReadOwner | P::WriteOwner, true},
        {"0400", P::ReadOwner, true},
        {"0640", P::ReadOwner | P::WriteOwner | P::ReadGroup, false},
        {"0604", P::ReadOwner | P::WriteOwner | P::ReadOther, false},
        {"0620", P::ReadOwner | P::WriteOwner | P::WriteGroup, false},
        {"0602", P::ReadOwner | P::WriteOwner | P::WriteOther, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("token-%1").arg(c.what));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789abcdef0123456789abcdef\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(c.mode));
        ProgramOptions options;
        options.serve = "0";
        options.serveTokenFile = path;
        ServiceSettings settings;
        QString error;
        EXPECT_EQ(ReadServiceSettings(options, "console", settings, error), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(settings.token, "0123456789abcdef0123456789abcdef") << c.what;
        } else {
            EXPECT_TRUE(settings.token.isEmpty()) << c.what;
            EXPECT_TRUE(error.contains("chmod 600")) << c.what << ": " << error.toStdString();
        }
    }
}

}  // namespace
}  // namespace quilor

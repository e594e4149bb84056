// About box.
#include "gui/about_dialog.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QLocale>
#include <QStyle>

#include "platform/translations.h"

#ifndef QUILOR_VERSION
// Builds the About box entirely in its constructor: an icon on the left, a column of text labels
// beside it and an OK button that accepts the dialog. This text stands in as the version when the
// build defines none.
#define QUILOR_VERSION "1.0.0"
#endif

namespace quilor {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutForm");
    setWindowTitle(tr("About"));
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    LabelTil = new QLabel(this);
    LabelTil->setObjectName("LabelTil");
    QFont title = LabelTil->font();
    title.setPointSize(title.pointSize() + 3);
    title.setBold(true);
    LabelTil->setFont(title);
    auto* version = new QLabel(tr("Version %1").arg(QUILOR_VERSION), this);
    version->setObjectName("LabelVersion");
    // The build date as the compiler gives it ("Dec 16 2026"); in a chosen language as 2026-12-16.
    const QString built = QString(__DATE__).simplified();
    // The compiler pads a one-digit day with a second space, which simplified() has already
    // reduced to one so that "d" matches. The C locale reads the English month name whatever the
    // system language is.
    const QDate day = QLocale::c().toDate(built, "MMM d yyyy");
    // A date that fails to parse would print as empty text, so the compiler's own wording is kept
    // then too.
    const bool design = InstalledLanguage() == Language::Design || !day.isValid();
    auto* date = new QLabel(tr("Release date: %1").arg(design ? built : day.toString(Qt::ISODate)), this);
    auto* maker = new QLabel(tr("Quilor200SH programmer family"), this);
    auto* web = new QLabel(tr("Bench controller for up to ten units on serial ports"), this);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(LabelTil, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(date, 2, 1);
    grid->addWidget(maker, 3, 1);
    grid->addWidget(web, 4, 1);
    grid->addWidget(ok, 5, 0, 1, 2, Qt::AlignCenter);
    setFixedSize(sizeHint().expandedTo(QSize(400, 200)));
}

}  // namespace quilor

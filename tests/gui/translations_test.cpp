// The window in English and in Simplified Chinese: every text of the main window (captions, menus,
// tool tips, tabs, group boxes, status panels) and of the option dialog is in the chosen language,
// with no text left in the other one. A text missed by the translation (not wrapped for lookup,
// or its translation missing from the built-in files) shows up here by its language.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>

#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/options/option_fields.h"
#include "gui/chip_select_dialog.h"
#include "gui/fill_data_dialog.h"
#include "gui/log_config_dialog.h"
#include "gui/option_dialog.h"
#include "gui/programmer_dialogs.h"
#include "gui_test_support.h"
#include "platform/translations.h"

using namespace quilor;
using namespace quilor::guitest;

namespace {

// Every text a person reads on `root` and its children (combo box items aside: they are values
// such as "JTAG", "10us"), each with the object it is on.
QStringList Texts(QWidget* root) {
    QStringList out;
    auto add = [&out](const QObject* o, const QString& text) {
        if (!text.trimmed().isEmpty()) out << o->objectName() + ": " + text;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->isWindow()) add(w, w->windowTitle());
        add(w, w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(l, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(g, g->title());
        if (auto* m = qobject_cast<QMenu*>(w)) add(m, m->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) add(t, t->tabText(i));
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly() && e->objectName() == "MCUNameEdit")
            add(e, e->text());
    }
    for (QAction* a : root->findChildren<QAction*>()) {
        add(a, a->text());
        if (a->toolTip() != QString(a->text()).remove('&')) add(a, a->toolTip());
    }
    return out;
}

// Chinese characters and full-width punctuation.
const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
// Words of two or more letters; in Chinese texts only the technical names below may appear (the
// registers' and bits' names of the data sheets among them: "S0-7CPx", "WRP1", "Bit7=0").
const QRegularExpression kWord(QStringLiteral("[A-Za-z]{2,}"));
const QStringList kNames{"Quilor", "SH", "SHX", "SHxx", "SHx", "Flash", "EEP", "OTP", "ID", "SN", "JTAG", "SWE",
                         "SWD", "SWCLK", "TCK", "ms", "CSV", "RDP", "US", "SSP", "UTC", "ACC", "CRC", "KB", "ROM", "MCU", "xx", "CP", "CPx", "Cpx", "WRP", "Bit"};

QStringList InOtherLanguage(const QStringList& texts, Language language) {
    QStringList bad;
    for (const QString& t : texts) {
        // File paths, quoted names, the programs' names and their options are in no language.
        static const QRegularExpression kPathsAndNames(QStringLiteral("\\S*/\\S*|\"[^\"]*\"|quilor-\\S+|--\\S+"));
        const QString text = t.mid(t.indexOf(": ") + 2).remove(kPathsAndNames);
        if (language == Language::English) {
            if (text.contains(kChinese)) bad << t;
            continue;
        }
        for (auto it = kWord.globalMatch(text); it.hasNext();) {
            const QString word = it.next().captured(0);
            if (!kNames.contains(word)) {
                bad << t;
                break;
            }
        }
    }
    return bad;
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { InstallTranslations(Language::Design); }

    void windowAndOptionDialogShowOnlyTheChosenLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << static_cast<int>(Language::English);
        QTest::newRow("zh") << static_cast<int>(Language::Chinese);
    }
    void windowAndOptionDialogShowOnlyTheChosenLanguage() {
        QFETCH(int, language);
        const auto lang = static_cast<Language>(language);
        QVERIFY(InstallTranslations(lang));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TQL200SHxForm window;
        BoxRecorder boxes;
        boxes.attach(window);
        window.show();
        window.FormShow(dir.path(), {});

        const QStringList before = Texts(&window);
        QVERIFY(before.size() > 100);
        QStringList bad = InOtherLanguage(before, lang);
        QVERIFY2(bad.isEmpty(), qPrintable("main window: " + bad.join(" | ")));

        // A chip with an option dialog: the window's chip texts, then the dialog's.
        const std::string chip = OptionMembers().front().chips.back();
        ApplyChip(window.bench(), *FindSeriesOfChip(chip), chip);
        bad = InOtherLanguage(Texts(&window), lang);
        QVERIFY2(bad.isEmpty(), qPrintable("main window with a chip: " + bad.join(" | ")));
        std::unique_ptr<QDialog> dialog = window.makeOptionDialog();
        QVERIFY(dialog);
        QStringList dialogTexts;
        // The fields' own names ("OP_OSC:") and the chips' data-sheet choices are not translated.
        for (const QString& t : Texts(dialog.get()))
            if (!t.startsWith("Label")) dialogTexts << t;
        QVERIFY(dialogTexts.size() >= 3);  // caption, OK, Cancel
        bad = InOtherLanguage(dialogTexts, lang);
        QVERIFY2(bad.isEmpty(), qPrintable("option dialog: " + bad.join(" | ")));
        // The message boxes of the start (no firmware file in the folder) are in it too.
        QStringList boxTexts;
        for (const auto& b : boxes.boxes) boxTexts << "box: " + b.text;
        QVERIFY(!boxTexts.isEmpty());
        bad = InOtherLanguage(boxTexts, lang);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(" | ")));
    }

    // The other dialogs: chip selection, log settings, fill data, programmer set-up and password,
    // and the security dialogs of a flash chip and an OTP chip (with their layout's items), and
    // the bit panel of an ARM-class chip (whose choices, like the option fields', are the data
    // sheet's own words).
    void dialogsShowOnlyTheChosenLanguage_data() { windowAndOptionDialogShowOnlyTheChosenLanguage_data(); }
    void dialogsShowOnlyTheChosenLanguage() {
        QFETCH(int, language);
        const auto lang = static_cast<Language>(language);
        QVERIFY(InstallTranslations(lang));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TQL200SHxForm window;
        BoxRecorder boxes;
        boxes.attach(window);
        window.FormShow(dir.path(), {});
        QStringList bad;
        const QList<QWidget*> kept{window.chipSelectForm(), window.logCfgForm(), window.configSNForm(),
                                   window.prgSetForm(), window.passwordForm()};
        for (QWidget* dialog : kept) bad << InOtherLanguage(Texts(dialog), lang);
        for (const char* chip : {"SH79F168", "SH69P43x", "SH77P1651", "SH32F205P"}) {
            const auto series = FindSeriesOfChip(chip);
            QVERIFY2(series, chip);
            ApplyChip(window.bench(), *series, chip);
            std::unique_ptr<QDialog> dialogs[] = {window.makeSecurityDialog(), window.makeOptionDialog()};
            for (const auto& dialog : dialogs) {
                if (!dialog) continue;
                for (const QString& t : InOtherLanguage(Texts(dialog.get()), lang))
                    if (!t.startsWith("Label") && !t.startsWith("RadioGp") && !t.startsWith("RadioBtn"))
                        bad << QString(chip) + " " + t;
            }
        }
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(" | ")));
    }

    // The design's texts stay the default: no translation is installed and the window shows them.
    void designTextsInstallNothing() {
        QVERIFY(InstallTranslations(Language::Design));
        TQL200SHxForm window;
        QCOMPARE(window.SpdBtnDownLoad->text(), QString("下载"));
        QCOMPARE(window.BitBtnOption->text(), QString("Option Set"));
    }

    // The language of a run: --lang wins, then the choice kept in the program folder, then the locale.
    void languageChoiceOrder() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString appDir = dir.path() + "/";
        QCOMPARE(LanguageOfLocale("", "", "en_GB.UTF-8"), Language::English);
        QCOMPARE(LanguageOfLocale("zh_CN.UTF-8", "", "en_US.UTF-8"), Language::Chinese);
        QCOMPARE(LanguageOfLocale("", "C", "zh_CN.UTF-8"), Language::Design);
        QCOMPARE(LanguageOfLocale("", "", "C.UTF-8"), Language::Design);
        QVERIFY(!SavedLanguage(appDir));
        QVERIFY(SaveLanguage(appDir, Language::Chinese));
        QCOMPARE(SavedLanguage(appDir), std::optional<Language>(Language::Chinese));
        QCOMPARE(ChooseLanguage("", appDir), Language::Chinese);
        QCOMPARE(ChooseLanguage("en", appDir), Language::English);
        QCOMPARE(ChooseLanguage("design", appDir), Language::Design);
        QCOMPARE(LanguageArgument({"quilor200", "--headless", "--lang=zh"}), QString("zh"));
        QCOMPARE(LanguageArgument({"quilor200", "--lang", "en", "--", "--lang=zh"}), QString("en"));
    }

    // The core's errors and refusals are made without a catalogue: recognised by their form, they
    // are shown in the chosen language with their names kept (a name holding "%2" is not taken for
    // a marker); any other text, and every text with the design's set, stays as it is.
    void coreErrorsInTheChosenLanguage() {
        const QString open = "Cannot open file \"/tmp/a %2.hex\".";
        const QString kept = "Cannot keep the record file \"/x/Rec.txt\" as \"/x/Rec_1.txt\".";
        QVERIFY(InstallTranslations(Language::Design));
        QCOMPARE(TranslateCoreError(open), open);
        QVERIFY(InstallTranslations(Language::Chinese));
        QCOMPARE(TranslateCoreError(open), QString("无法打开文件\"/tmp/a %2.hex\"。"));
        QCOMPARE(TranslateCoreError(kept), QString("无法将记录文件\"/x/Rec.txt\"保留为\"/x/Rec_1.txt\"。"));
        QCOMPARE(TranslateCoreError("Cannot open file"), QString("Cannot open file"));
        // A translation that puts the names in another order.
        QCOMPARE(TranslateCoreError("Unknown option field \"OSX\" for SH79F161; its fields: OSC, WDT."),
                 QString("SH79F161 没有选项字段\"OSX\"；它的字段：OSC, WDT。"));
        // A refused setting: its reason is a form of its own.
        QCOMPARE(TranslateCoreError("Bad setting \"SpinEditIn=9\": '9' is outside 300..1500"),
                 QString("设置\"SpinEditIn=9\"有误：'9' 超出范围 300..1500"));
        QVERIFY(InstallTranslations(Language::English));
        QCOMPARE(TranslateCoreError("'0x1G' is not a valid integer value"), QString("'0x1G' is not a valid integer value"));
    }

    // Catches a service answer in the operator's language: what the program's Bench showed in
    // Chinese (a form with a path and a number in it, a second line of another form) is rendered
    // in the English set's words with the same values; a design's Chinese text shown without a
    // catalogue too; what no noted text made (a core error, English already) stays as it is.
    void englishRenderingOfWhatTheBenchShowed() {
        QVERIFY(InstallTranslations(Language::Chinese));
        QtTextCatalogue chinese;
        EnglishTexts english;
        const char* aborted = "The load of %s was aborted at line %d: no command runs and nothing is saved.";
        const NotedTexts noted{{"core/app", aborted}, {"core/jobs", "Project File Open Success!"}};
        const QString shown = QString::asprintf(chinese.find("core/app", aborted), "/tmp/a b.hex", 12) + "\n" +
                              QString::fromUtf8(chinese.find("core/jobs", "Project File Open Success!"));
        QVERIFY2(shown.contains(kChinese), qPrintable(shown));
        QCOMPARE(english.render(shown, noted, &chinese),
                 QString("The load of /tmp/a b.hex was aborted at line 12: no command runs and nothing is saved.\n"
                         "Project File Open Success!"));
        const QString error = "Cannot open file \"/tmp/工程.ptv\".";
        QCOMPARE(english.render(error, noted, &chinese), error);

        const QString design = QString::fromUtf8("请选择并确认芯片型号！");
        const QString rendered = english.render(design, {{"core/app", "请选择并确认芯片型号！"}}, nullptr);
        QVERIFY2(!rendered.isEmpty() && !rendered.contains(kChinese), qPrintable(rendered));
        QCOMPARE(rendered, english.text("core/app", "请选择并确认芯片型号！"));
    }

    // A translation whose conversions differ from its source's is never handed to a format.
    void placeholdersOfATranslationMustMatch() {
        QCOMPARE(Placeholders("C%d : OK=%d, NG=%d."), (QStringList{"%d", "%d", "%d"}));
        QCOMPARE(Placeholders("0x%.8x..%s 100%% %2 %1"), (QStringList{"%.8x", "%s", "%1", "%2"}));
        QVERIFY(Placeholders("C%d：成功=%d，失败=%d。") == Placeholders("C%d : OK=%d, NG=%d."));
        QVERIFY(Placeholders("%s 失败") != Placeholders("%d failed"));
    }
};

QUILOR_GUI_TEST_MAIN(TranslationsTest)
#include "translations_test.moc"

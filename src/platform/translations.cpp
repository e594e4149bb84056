// Language choice, translation files and the core's text catalogue.
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTranslator>

#include "core/bench/bench.h"
#include "platform/app_folder.h"
#include "platform/command_line.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace quilor {

namespace {

// The translators installed into the application object; kept for the whole run.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
    // Created on the first call and owner of every translator in it. The application object only
    // holds plain pointers to them, so an entry has to stay here as long as it is installed there.
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

Language gInstalled = Language::Design;

}  // namespace

QString LanguageName(Language language) {
    switch (language) {
        case Language::English: return "en";
        case Language::Chinese: return "zh";
        case Language::Design: break;
    }
    return "design";
}

// The match is exact and case-sensitive: "EN" and the empty string both give nothing, which is how
// ChooseLanguage knows to go on to its next source.
std::optional<Language> LanguageFromName(const QString& name) {
    if (name == "design") return Language::Design;
    if (name == "en") return Language::English;
    if (name == "zh") return Language::Chinese;
    return std::nullopt;
}

Language LanguageOfLocale(const QString& lcAll, const QString& lcMessages, const QString& lang) {
    // The variable that sets the messages' locale, as POSIX orders them.
    const QString locale = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    // Only the start counts, so "en_GB.UTF-8" is English and "zh_TW" is Chinese. An empty variable
    // counts as unset: with LC_ALL empty, LC_MESSAGES "zh_CN.UTF-8" and LANG "en_US", the result
    // is Chinese.
    if (locale.startsWith("en")) return Language::English;
    if (locale.startsWith("zh")) return Language::Chinese;
    return Language::Design;
}

QString LanguageArgument(const QStringList& arguments) { return EarlyOptionValue(arguments, "--lang"); }

std::optional<Language> SavedLanguage(const QString& appDir) {
    // Without a folder the path would be the bare file name, and a file in the working directory
    // would be read instead.
    if (appDir.isEmpty()) return std::nullopt;
    const QSettings ini(appDir + kLanguageFile, QSettings::IniFormat);
    // A missing file or key reads as an empty string, which names no language, so it ends as
    // "nothing kept" like an unknown value does.
    return LanguageFromName(ini.value("Language").toString().trimmed());
}

bool SaveLanguage(const QString& appDir, Language language) {
    QSaveFile file(appDir + kLanguageFile);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // QSettings reads the keys of the [General] section without a group prefix, so SavedLanguage
    // finds this one as plain "Language".
    file.write("[General]\nLanguage=" + LanguageName(language).toUtf8() + "\n");
    // A failed write is remembered by QSaveFile and makes commit() return false, leaving the old
    // file in place; that is why the result of write() is not looked at.
    return file.commit();
}

Language ChooseLanguage(const QString& option, const QString& appDir) {
    // An option that names no language is not an error here; the kept choice and then the locale
    // decide.
    if (const std::optional<Language> chosen = LanguageFromName(option)) return *chosen;
    if (const std::optional<Language> kept = SavedLanguage(appDir)) return *kept;
    return LanguageOfLocale(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                            qEnvironmentVariable("LANG"));
}

Language LanguageOfThisRun(const QStringList& arguments) {
    const QString appDir = EarlyOptionValue(arguments, "--app-dir");
    return ChooseLanguage(LanguageArgument(arguments), ProgramFolderOfThisRun(appDir).dir);
}

bool InstallTranslations(Language language) {
    // Taken out of the application object before their owners are destroyed, so a second call
    // replaces the set instead of adding to it.
    for (const std::unique_ptr<QTranslator>& t : Installed()) QCoreApplication::removeTranslator(t.get());
    Installed().clear();
    // Set before any file is loaded: when the program's own file fails below, InstalledLanguage()
    // still reports the requested language, and lookups that find no translation show the source.
    gInstalled = language;
    if (language == Language::Design) return true;
    // The files carry the locale's name, "zh_CN", not the "zh" of LanguageName.
    const QString locale = language == Language::English ? "en" : "zh_CN";
    // Qt's own texts (buttons of the message boxes, file dialogs, the command line's help) where
    // the system has them; English needs none.
    if (language != Language::English) {
        const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const QString& module : {QString("qtbase"), QString("qtserialport")}) {
            auto qt = std::make_unique<QTranslator>();
            // A module that is absent is passed over without failing the call; its translator is
            // deleted at the end of the loop body, since only an installed one moves into
            // Installed().
            if (qt->load(module + "_" + locale, qtDir) && QCoreApplication::installTranslator(qt.get()))
                Installed().push_back(std::move(qt));
        }
    }
    // The program's own, installed last: it is asked first.
    auto own = std::make_unique<QTranslator>();
    // On failure this translator is deleted on return, while any of Qt's installed above stay in
    // place.
    if (!own->load(":/translations/quilor200_" + locale + ".qm") || !QCoreApplication::installTranslator(own.get()))
        return false;
    Installed().push_back(std::move(own));
    return true;
}

Language InstalledLanguage() { return gInstalled; }

namespace {

// A printf conversion, or "%%".
const QRegularExpression& PrintfConversion() {
    // After the percent sign come flags, width, precision, length and the conversion letter. A
    // space is a flag, so "50% done" contains the conversion "% d"; texts with a percent sign
    // before a word are affected by this.
    static const QRegularExpression printf(
        R"(%(?:%|[-+ #0']*(?:\*|\d+)?(?:\.(?:\*|\d+))?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfFgGcsp]))");
    return printf;
}

}  // namespace

// Conversions keep their order because printf takes its arguments by position; numbered markers
// are sorted because a translation may move them. "%2 of %1: %d%%" gives "%d", "%1", "%2".
QStringList Placeholders(const QString& text) {
    const QRegularExpression& printf = PrintfConversion();
    static const QRegularExpression numbered(R"(%\d{1,2})");
    QStringList conversions;
    QStringList markers;
    for (qsizetype i = text.indexOf('%'); i >= 0; i = text.indexOf('%', i)) {
        // Anchored at i, so the match has to begin at this percent sign and cannot skip to a later
        // one.
        const QRegularExpressionMatch c =
            printf.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (c.hasMatch()) {
            if (c.captured(0) != "%%") conversions << c.captured(0);
            i += c.capturedLength(0);
            continue;
        }
        const QRegularExpressionMatch m =
            numbered.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (m.hasMatch()) markers << m.captured(0);
        // A percent sign that starts neither kind is stepped over by one character, so the search
        // always moves on.
        i += m.hasMatch() ? m.capturedLength(0) : 1;
    }
    // Sorted as text, "%10" before "%2"; that does no harm, as lists are only compared with others
    // sorted the same way.
    markers.sort();
    return conversions + markers;
}

// Each form becomes a pattern for the whole text, and the first that matches decides. For "Bad
// setting "Foo=1": unknown setting 'Foo'" the names are "Foo=1" and "unknown setting 'Foo'"; the
// second matches a form of its own and is translated by the recursive call before both go into the
// outer translation.
QString TranslateCoreError(const QString& text) {
    // The forms of the core's errors and refusals; %1.. stand for the names in them. A form that
    // another one's text would also match comes first.
    static constexpr const char* kForms[] = {
        // core/jobs/file_io.cpp, records.cpp, container.cpp, core/images, core/bench/text.cpp
        QT_TRANSLATE_NOOP("core errors", "Cannot open file \"%1\"."),
        QT_TRANSLATE_NOOP("core errors", "Cannot create file \"%1\"."),
        QT_TRANSLATE_NOOP("core errors", "Write error on file \"%1\"."),
        QT_TRANSLATE_NOOP("core errors", "Cannot keep the record file \"%1\" as \"%2\"."),
        QT_TRANSLATE_NOOP("core errors", "'%1' is not a valid integer value"),
        // A line of an object file that cannot be read (core/images/text_io.h; the load asks OK or Abort).
        QT_TRANSLATE_NOOP("core errors", "Line %1 Data Error : %2."),
        // The chip selection's refusals (core/chips/chip_select_model.cpp).
        QT_TRANSLATE_NOOP("core errors", "Please enter a chip name!"),
        QT_TRANSLATE_NOOP("core errors", "The chip name %1 is longer than 16 characters!"),
        QT_TRANSLATE_NOOP("core errors", "The chip name %1 may hold only A to Z, 0 to 9 and the placeholder x!"),
        QT_TRANSLATE_NOOP("core errors", "The series Other Chips has no chip %1!"),
        QT_TRANSLATE_NOOP("core errors", "The memory of chip %1 does not fit the program's images!"),
        // --option and --security refused (core/options/option_batch.cpp).
        QT_TRANSLATE_NOOP("core errors", "--option, --security and --show-options need a chip (--chip NAME; --show-chips lists the chips)."),
        QT_TRANSLATE_NOOP("core errors", "Bad option \"%1\": expected NAME=CODE."),
        QT_TRANSLATE_NOOP("core errors", "Bad security value \"%1\": expected KEY=VALUE."),
        QT_TRANSLATE_NOOP("core errors", "Code \"%1\" does not fit %2 of %3: give one of %4."),
        QT_TRANSLATE_NOOP("core errors", "Code \"%1\" does not fit %2 of %3: give %4 or %5."),
        QT_TRANSLATE_NOOP("core errors", "Unknown option field \"%1\" for %2; its fields: %3."),
        QT_TRANSLATE_NOOP("core errors", "%1 has no security key \"%2\"; its keys: %3."),
        QT_TRANSLATE_NOOP("core errors", "%1 holds at most %2 characters; \"%3\" has %4."),
        QT_TRANSLATE_NOOP("core errors", "Bad value \"%1\" for RDP: give the level 0, 1 or 2."),
        QT_TRANSLATE_NOOP("core errors", "Bad value \"%1\" for %2: give a byte (0 to 255, or 0x00 to 0xFF)."),
        QT_TRANSLATE_NOOP("core errors", "Bad value \"%1\" for %2: give 0 or 1."),
        QT_TRANSLATE_NOOP("core errors", "%1 has no option dialog; set its option word as text (--set EditOption=0x...)."),
        QT_TRANSLATE_NOOP("core errors", "%1 has no option dialog."),
        // --set refused (core/app/batch.cpp, settings_keys.cpp); the reason is a form of its own.
        QT_TRANSLATE_NOOP("core errors", "Bad setting \"%1\": %2"),
        QT_TRANSLATE_NOOP("core errors", "expected KEY=VALUE"),
        QT_TRANSLATE_NOOP("core errors", "unknown setting '%1'"),
        QT_TRANSLATE_NOOP("core errors", "'%1' is not a check state (use 1 or 0)"),
        QT_TRANSLATE_NOOP("core errors", "'%1' is outside %2..%3 for the chosen chip"),
        QT_TRANSLATE_NOOP("core errors", "'%1' is outside %2..%3"),
        QT_TRANSLATE_NOOP("core errors", "'%1' is not one of the items"),
        QT_TRANSLATE_NOOP("core errors", "'%1' is longer than %2 characters"),
        QT_TRANSLATE_NOOP("core errors", "'%1' is not a secure-code byte (at most two hexadecimal digits)"),
    };
    if (InstalledLanguage() == Language::Design) return text;
    // One digit from 1 to 9, which keeps every marker a valid index into the ten entries of names.
    static const QRegularExpression kMarker(QStringLiteral("%([1-9])"));
    for (const char* form : kForms) {
        // The form's own characters literally, each marker a name.
        QString pattern;
        QList<int> order;  // the marker of each captured name
        const QString source = QString::fromUtf8(form);
        qsizetype from = 0;
        for (auto it = kMarker.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch marker = it.next();
            // Escaping is needed because the forms hold characters such as "(", "." and "?" that
            // mean something in a pattern. The form for a file that cannot be opened becomes its
            // literal text around one group, with order holding just 1.
            pattern += QRegularExpression::escape(source.mid(from, marker.capturedStart() - from)) + "(.*)";
            order << marker.captured(1).toInt();
            from = marker.capturedEnd();
        }
        pattern += QRegularExpression::escape(source.mid(from));
        // Anchored at both ends, so a form inside a longer text does not count; the dot also
        // matches line breaks, so a name may contain them.
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::DotMatchesEverythingOption)
                .match(text);
        if (!m.hasMatch()) continue;
        const QString translation = QCoreApplication::translate("core errors", form);
        // A translation that lost or gained a marker would drop a name or show an empty one, so
        // the text stays untranslated.
        if (Placeholders(translation) != Placeholders(source)) return text;
        // Indexed by marker number, with entry 0 unused. The recursion below ends because every
        // form has characters of its own, which makes each captured name shorter than the text it
        // came from.
        QStringList names(10);
        // A name that is itself one of the forms (the reason of a refused setting) is translated too.
        for (int i = 0; i < order.size(); ++i) names[order[i]] = TranslateCoreError(m.captured(i + 1));
        // One pass over the translation: a name holding "%2" is not taken for a marker.
        QString out;
        qsizetype at = 0;
        for (auto it = kMarker.globalMatch(translation); it.hasNext();) {
            const QRegularExpressionMatch marker = it.next();
            out += translation.mid(at, marker.capturedStart() - at) + names[marker.captured(1).toInt()];
            at = marker.capturedEnd();
        }
        return out + translation.mid(at);
    }
    return text;
}

// The English translator is held here and not installed into the application object, so its
// lookups do not depend on the operator's language. The cache is mutable because find() is const;
// it has no lock, so one object must not be used from several threads at once.
struct EnglishTexts::Data {
    QTranslator english;
    bool loaded = false;
    // context \x1F source -> the English text; empty when it is the source itself.
    mutable std::unordered_map<std::string, std::string> cache;
};

EnglishTexts::EnglishTexts() : data_(std::make_unique<Data>()) {
    // A failed load is only remembered: find() then returns nullptr for everything and text()
    // falls back to the source.
    data_->loaded = data_->english.load(":/translations/quilor200_en.qm");
}

// Defined here, where Data is complete; the unique_ptr could not delete it from the header, which
// only declares it.
EnglishTexts::~EnglishTexts() = default;

const char* EnglishTexts::find(const char* context, const char* source) const {
    if (!data_->loaded) return nullptr;
    std::string key = context;
    // The separator keeps pairs apart that would join to the same string, such as "ab" with "c"
    // and "a" with "bc".
    key += '\x1F';
    key += source;
    auto it = data_->cache.find(key);
    if (it == data_->cache.end()) {
        const QString src = QString::fromUtf8(source);
        const QString text = data_->english.translate(context, source);
        std::string value;
        // QTranslator gives an empty text when it has no entry. That case, an unchanged text and
        // one with other placeholders all leave value empty, and the empty value is cached too, so
        // a miss is looked up once.
        if (!text.isEmpty() && text != src && Placeholders(text) == Placeholders(src)) value = text.toStdString();
        it = data_->cache.emplace(std::move(key), std::move(value)).first;
    }
    // The pointer stays valid as long as this object: entries are not erased or changed, and an
    // unordered_map does not move its elements when it grows.
    return it->second.empty() ? nullptr : it->second.c_str();
}

QString EnglishTexts::text(const char* context, const char* source) const {
    const char* english = find(context, source);
    return QString::fromUtf8(english ? english : source);
}

namespace {

// One noted text: its form as shown and its English form; with conversions, a pattern that
// finds the shown form with any values in them.
struct TextForm {
    QString shown;
    QString english;
    bool literal = true;
    // Set only when literal is false.
    QRegularExpression pattern;
};

// The pattern of a form with conversions: its own characters literally, each conversion a group
// of what it can print (a %s at the end takes the rest of the line).
QRegularExpression FormPattern(const QString& form) {
    // "Block %d of %s" becomes "Block ", a group for a signed number, " of " and a group for the
    // rest of the line.
    QString pattern;
    qsizetype from = 0;
    for (auto it = PrintfConversion().globalMatch(form); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        pattern += QRegularExpression::escape(form.mid(from, c.capturedStart() - from));
        from = c.capturedEnd();
        const QString conversion = c.captured(0);
        const QChar kind = conversion.back();
        // Matches one percent sign without a group, so the group numbers count only conversions
        // that print a value; FillForm relies on that.
        if (conversion == "%%") pattern += "%";
        else if (kind == 's') pattern += from == form.size() ? "(.*)" : "(.*?)";
        else if (kind == 'c') pattern += "(.)";
        else if (kind == 'x' || kind == 'X') pattern += "( *[0-9A-Fa-f]+)";
        else if (kind == 'd' || kind == 'i' || kind == 'u') pattern += "( *[-+]?\\d+)";
        else pattern += "(\\S+)";
    }
    pattern += QRegularExpression::escape(form.mid(from));
    return QRegularExpression(pattern);
}

// The English form with the values a match of the shown form found, conversion by conversion.
QString FillForm(const QString& english, const QRegularExpressionMatch& m) {
    QString out;
    qsizetype from = 0;
    // Group 0 is the whole match, so the values begin at 1.
    int value = 1;
    for (auto it = PrintfConversion().globalMatch(english); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        out += english.mid(from, c.capturedStart() - from);
        // The nth value conversion takes the nth group, which needs the same conversions in the
        // same order in both forms. With "Block 3 of a.bin" matched by "Block %d of %s", the
        // English "Part %d in %s" gives "Part 3 in a.bin".
        out += c.captured(0) == "%%" ? QString("%") : m.captured(value++);
        from = c.capturedEnd();
    }
    return out + english.mid(from);
}

}  // namespace

QString EnglishTexts::render(const QString& shown, const NotedTexts& noted, const TextCatalogue* shownIn) const {
    std::vector<TextForm> forms;
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& [context, source] : noted) {
        // A text looked up several times needs just one form.
        if (!seen.insert({context, source}).second) continue;
        const char* inShown = shownIn ? shownIn->find(context.c_str(), source.c_str()) : nullptr;
        TextForm f;
        f.shown = QString::fromUtf8(inShown ? inShown : source.c_str());
        f.english = text(context.c_str(), source.c_str());
        // Equal forms need no replacing. An empty one has to go: it would match at every position
        // without moving i, and the scan below would not end.
        if (f.shown == f.english || f.shown.isEmpty()) continue;
        f.literal = !f.shown.contains(PrintfConversion());
        if (!f.literal) f.pattern = FormPattern(f.shown);
        forms.push_back(std::move(f));
    }
    if (forms.empty()) return shown;
    // Longest first, so that a form which is the beginning of another does not take its place.
    // With "A" to "x" and "AB" to "yy", "AB-A" becomes "yy-x". Length is that of the form itself,
    // its conversions not filled in.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const TextForm& a, const TextForm& b) { return a.shown.size() > b.shown.size(); });
    QString out;
    qsizetype i = 0;
    while (i < shown.size()) {
        bool matched = false;
        for (const TextForm& f : forms) {
            if (f.literal) {
                if (QStringView(shown).mid(i).startsWith(f.shown)) {
                    // The English goes straight to out and the scan continues behind the match in
                    // shown, so replaced text is not searched again.
                    out += f.english;
                    i += f.shown.size();
                    matched = true;
                }
            } else {
                const QRegularExpressionMatch m =
                    f.pattern.match(shown, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                // A form that is only "%s" can match an empty stretch; accepting that would leave
                // i where it is.
                if (m.hasMatch() && m.capturedLength(0) > 0) {
                    out += FillForm(f.english, m);
                    i = m.capturedEnd(0);
                    matched = true;
                }
            }
            if (matched) break;
        }
        if (!matched) out += shown[i++];
    }
    return out;
}

// outer_ takes the old pointer in the initialiser list, before the body replaces it. The bench
// then points into this object, so the object must not be copied, and nested ones must end in
// reverse order.
NotingTexts::NotingTexts(Bench& bench) : bench_(bench), outer_(bench.notedTexts) { bench.notedTexts = &noted_; }

// The bench is written to here, so it has to outlive this object.
NotingTexts::~NotingTexts() { bench_.notedTexts = outer_; }

const char* QtTextCatalogue::find(const char* context, const char* source) const {
    if (InstalledLanguage() == Language::Design) return nullptr;
    std::string key = context;
    key += '\x1F';
    key += source;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        const QString src = QString::fromUtf8(source);
        const QString text = QCoreApplication::translate(context, source);
        std::string value;
        // QCoreApplication::translate returns the source itself when no translator has an entry,
        // so the comparison with src also covers a missing translation.
        if (text != src && Placeholders(text) == Placeholders(src)) value = text.toStdString();
        it = cache_.emplace(std::move(key), std::move(value)).first;
    }
    return it->second.empty() ? nullptr : it->second.c_str();
}

}  // namespace quilor

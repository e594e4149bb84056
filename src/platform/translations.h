// The language of the texts a person reads: the design's texts (a mix of Chinese and English, the
// default), English, or Simplified Chinese. The translations are Qt's .qm files built from
// translations/*.ts into the program's resources; the core reads them through a TextCatalogue.
//
// The choice, first that applies: --lang design|en|zh; the choice kept in the program folder
// (Language.ini, written by the window's Help menu); the locale (LC_ALL, else LC_MESSAGES, else
// LANG): en* English, zh* Chinese, anything else (C, POSIX, other languages) the design's texts.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/bench/texts.h"

namespace quilor {

struct Bench;

enum class Language { Design, English, Chinese };

/// "design", "en", "zh".
QString LanguageName(Language language);
/// The language a name stands for ("design", "en", "zh"); nothing for any other name.
std::optional<Language> LanguageFromName(const QString& name);
/// The language the locale's variables choose (see above); `environment` is for the tests.
Language LanguageOfLocale(const QString& lcAll, const QString& lcMessages, const QString& lang);
/// The value of --lang in the arguments (empty when not given), read before the command line is
/// parsed so that --help is in that language already.
QString LanguageArgument(const QStringList& arguments);

/// The file in the program folder that keeps the choice.
inline constexpr const char* kLanguageFile = "Language.ini";
/// The kept choice of the program folder `appDir` (ends with a separator); nothing when none.
std::optional<Language> SavedLanguage(const QString& appDir);
/// Keeps the choice in the program folder (a temporary file renamed over the old one).
bool SaveLanguage(const QString& appDir, Language language);
/// The language of this run: `option` (--lang) when it names one, else the kept choice of the
/// program folder, else the locale's.
Language ChooseLanguage(const QString& option, const QString& appDir);
/// The same from the program's arguments (--lang, and --app-dir for the program folder).
Language LanguageOfThisRun(const QStringList& arguments);

/// Installs the translations of `language` into the application object (the program's own and
/// Qt's, for its dialogs' buttons and the command line's help); the design's texts install none.
/// Called again for a new application object. False when the program's own file is missing.
bool InstallTranslations(Language language);
/// The language InstallTranslations last installed.
Language InstalledLanguage();

/// The printf conversions (%d, %s, %04X, ...) of a text in their order, and Qt's numbered
/// markers (%1 .. %99) sorted; "%%" is no conversion. A translation must have the same.
QStringList Placeholders(const QString& text);

/// The text of an error the core raised (CoreError: a file that cannot be opened, created or
/// written, a number that is not one; the chip selection's refusals; --option and --security
/// refused) in the installed language:
/// the core makes these texts where no catalogue is at hand, so they are recognised here by their
/// form and made again from the translation with the same names in them. Any other text is
/// returned as it is.
QString TranslateCoreError(const QString& text);

/// The core's texts in the English set (translations/quilor200_en.ts) whatever language is
/// installed: what the service answers machines, whose texts never follow the operator's language
/// (the design's own texts are partly Chinese, so "English" is the English set's wording). As a
/// catalogue it gives a Bench of its own those texts; render() turns a text the program's Bench
/// showed in the installed language into English.
class EnglishTexts : public TextCatalogue {
public:
    EnglishTexts();
    ~EnglishTexts() override;
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

    /// The English text of `source` in `context`; nullptr when it is the source itself.
    const char* find(const char* context, const char* source) const override;
    /// The same as a text, the source when the English set has nothing else.
    QString text(const char* context, const char* source) const;
    /// `shown`, made by a Bench whose catalogue is `shownIn` (nullptr: the design's texts) while
    /// `noted` were looked up, in English: each noted text's form as it was shown is replaced by
    /// its English form wherever it stands in `shown`, the values of its conversions (%s, %d,
    /// ...) kept. The longest form is taken first; what no noted text made (file names, the
    /// core's errors, which are English) stays as it is.
    QString render(const QString& shown, const NotedTexts& noted, const TextCatalogue* shownIn) const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
};

/// While one lives, the texts `bench` looks up are noted (an outer one is put back after it).
class NotingTexts {
public:
    explicit NotingTexts(Bench& bench);
    ~NotingTexts();
    NotingTexts(const NotingTexts&) = delete;
    NotingTexts& operator=(const NotingTexts&) = delete;
    const NotedTexts& noted() const { return noted_; }

private:
    Bench& bench_;
    NotedTexts* outer_;
    NotedTexts noted_;
};

/// The core's texts looked up in the installed translations (QCoreApplication::translate). A
/// translation whose placeholders differ from its source's is not used (the source is shown), so
/// a damaged translation file never feeds a format the wrong arguments.
class QtTextCatalogue : public TextCatalogue {
public:
    const char* find(const char* context, const char* source) const override;

private:
    // context \x1F source -> the translation; empty when there is none (the source is shown).
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace quilor

// The texts a person reads, in the language the operator chose. The core's own texts are written
// as the design has them (a mix of Chinese and English); a TextCatalogue, which the platform fills
// from the program's translations, gives the text of the chosen language for each of them. What
// machines read (ResDW.Txt, record files, result records, file and field names, exit statuses)
// never goes through it.
//
// Marking a text: `bench.Tr("core/link", "Port %s lost!")` looks it up where it is used; a table
// of texts marks each one with `TrNoop("core/bench", "...")` and looks it up where it is shown
// (`bench.Tr("core/bench", entry.text)`). The first argument is the text's context: the core's
// folder (module) it belongs to, so a translator sees where it is used. Qt's lupdate finds both
// forms (-tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=TrNoop; see translations/).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quilor {

/// Texts looked up through Bench::Tr while a caller watched (their context and source, in the
/// order looked up): a caller that must also give what a call showed in another language (the
/// service answers machines in English whatever the operator's language) renders it from them.
using NotedTexts = std::vector<std::pair<std::string, std::string>>;

class TextCatalogue {
public:
    virtual ~TextCatalogue() = default;
    /// The chosen language's text for `source` in `context` (UTF-8, alive as long as the
    /// catalogue), or nullptr when there is none: the source text is shown.
    virtual const char* find(const char* context, const char* source) const = 0;
};

/// Marks a text of a table for extraction; the table keeps the design's text.
constexpr const char* TrNoop(const char* /*context*/, const char* source) { return source; }

}  // namespace quilor

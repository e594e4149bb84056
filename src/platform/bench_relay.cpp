// The Bench's relay to its front end, its records and its listeners.
#include "platform/bench_relay.h"

#include <algorithm>

namespace quilor {

// Passes the core's calls on to the front end, and results to the recorder, before telling the
// listeners; a cleared memo and a close request go to the front end alone. Boxes take another
// path: answerBox looks for a living Answering, which keeps the text and supplies the answer, and
// only without one does the front end show the box, counted in boxDepth_. The shared state has no
// lock, so it must be used from one thread.
void BenchRelay::addListener(BenchListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void BenchRelay::removeListener(BenchListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

template <typename Call>
void BenchRelay::tell(Call call) {
    // A listener may leave while it is told (a copy of the list is walked).
    const std::vector<BenchListener*> listeners = listeners_;
    // The live list is searched before each call: if A's call removes B, B may already be
    // destroyed and is skipped without being touched. A listener added meanwhile hears the next
    // event first.
    for (BenchListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

// Remembers the Answering it covers, so that they can nest; the innermost collects the texts. They
// must end in reverse order, or answering_ would point to a dead one.
BenchRelay::Answering::Answering(BenchRelay& relay, bool yes) : relay_(relay), outer_(relay.answering_), yes_(yes) {
    relay_.answering_ = this;
}

BenchRelay::Answering::~Answering() { relay_.answering_ = outer_; }

bool BenchRelay::answerBox(const std::string& text, bool prompt, bool& answer) {
    if (!answering_) return false;
    answering_->texts_.push_back(text);
    if (prompt) answering_->prompts_.push_back(text);
    // Info and error boxes offer no choice, and their callers ignore this value.
    answer = prompt ? answering_->yes_ : true;
    return true;
}

void BenchRelay::memoLineAdded(const std::string& line) {
    frontEnd_.memoLineAdded(line);
    tell([&](BenchListener& l) { l.memoLine(line); });
}

void BenchRelay::memoCleared() { frontEnd_.memoCleared(); }

void BenchRelay::gaugeChanged(int ch) {
    frontEnd_.gaugeChanged(ch);
    tell([&](BenchListener& l) { l.gaugeChanged(ch); });
}

namespace {
// Counts a box of the front end as open for as long as it is shown.
struct BoxShown {
    // A count and not a flag, so that closing an inner box leaves boxOpen() true for the outer
    // one.
    explicit BoxShown(int& depth) : depth(depth) { ++depth; }
    ~BoxShown() { --depth; }
    int& depth;
};
}  // namespace

void BenchRelay::infoBox(const std::string& text) {
    bool answer = false;
    if (answerBox(text, false, answer)) return;
    BoxShown shown(boxDepth_);
    frontEnd_.infoBox(text);
}

void BenchRelay::errorBox(const std::string& text) {
    bool answer = false;
    if (answerBox(text, false, answer)) return;
    BoxShown shown(boxDepth_);
    frontEnd_.errorBox(text);
}

bool BenchRelay::askYesAbort(const std::string& text) {
    bool answer = false;
    if (answerBox(text, true, answer)) return answer;
    BoxShown shown(boxDepth_);
    return frontEnd_.askYesAbort(text);
}

bool BenchRelay::askOkAbort(const std::string& text) {
    bool answer = false;
    if (answerBox(text, true, answer)) return answer;
    BoxShown shown(boxDepth_);
    return frontEnd_.askOkAbort(text);
}

bool BenchRelay::askYesNo(const std::string& text) {
    bool answer = false;
    if (answerBox(text, true, answer)) return answer;
    BoxShown shown(boxDepth_);
    return frontEnd_.askYesNo(text);
}

void BenchRelay::statusPanel(int panel, const std::string& text) {
    frontEnd_.statusPanel(panel, text);
    tell([](BenchListener& l) { l.benchChanged(); });
}

void BenchRelay::infoPanel(const std::string& caption) {
    frontEnd_.infoPanel(caption);
    tell([](BenchListener& l) { l.benchChanged(); });
}

void BenchRelay::viewChanged(View view) {
    frontEnd_.viewChanged(view);
    tell([](BenchListener& l) { l.benchChanged(); });
}

void BenchRelay::closeRequested() { frontEnd_.closeRequested(); }

void BenchRelay::resultRecorded(const ResultRecord& record) {
    if (recorder_) recorder_->resultRecorded(record);
    tell([&](BenchListener& l) { l.resultRecorded(record); });
}

}  // namespace quilor

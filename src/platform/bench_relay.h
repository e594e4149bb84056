// Stands between the one Bench and the front end that shows it (the window or the console): every
// operator call goes on to the front end and every result to the records, and listeners (the
// service) hear of memo lines, bars, results and view changes as they happen, on the Bench's own
// thread. A caller that answers for the front end (a request of the service) takes the boxes
// while it calls the core: their texts are kept for it and its prompts answered as it says, so
// the front end never shows a box, and never waits for a person, on its behalf.
#pragma once

#include <string>
#include <vector>

#include "core/bench/interfaces.h"

namespace quilor {

/// What a listener hears; all calls on the Bench's thread, after the front end has been told.
class BenchListener {
public:
    virtual ~BenchListener() = default;
    virtual void memoLine(const std::string& line) {}
    virtual void gaugeChanged(int ch) {}
    /// A channel result, after the records have it.
    virtual void resultRecorded(const ResultRecord& record) {}
    /// A view, a status panel or the info panel changed (the chip, the job, the units found).
    virtual void benchChanged() {}
};

class BenchRelay : public Operator, public Recorder {
public:
    explicit BenchRelay(Operator& frontEnd) : frontEnd_(frontEnd) {}

    /// Where results go on to (the records store); none: results are only heard.
    void setRecorder(Recorder* recorder) { recorder_ = recorder; }
    void addListener(BenchListener* listener);
    void removeListener(BenchListener* listener);
    /// True while the front end shows one of the core's boxes (its answer is awaited).
    bool boxOpen() const { return boxDepth_ > 0; }

    /// While one lives, the boxes the core asks for do not reach the front end: info and error
    /// texts are kept (texts()), prompts are answered `yes` (Yes/OK) or not (Abort/No) and kept too.
    class Answering {
    public:
        Answering(BenchRelay& relay, bool yes);
        ~Answering();
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;
        /// The texts of the boxes and prompts met, in order.
        const std::vector<std::string>& texts() const { return texts_; }
        /// The prompts among them (answered as the caller said).
        const std::vector<std::string>& prompts() const { return prompts_; }

    private:
        friend class BenchRelay;
        BenchRelay& relay_;
        Answering* outer_;
        bool yes_;
        std::vector<std::string> texts_;
        std::vector<std::string> prompts_;
    };

    // Operator.
    void memoLineAdded(const std::string& line) override;
    void memoCleared() override;
    void gaugeChanged(int ch) override;
    void infoBox(const std::string& text) override;
    void errorBox(const std::string& text) override;
    bool askYesAbort(const std::string& text) override;
    bool askOkAbort(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    void statusPanel(int panel, const std::string& text) override;
    void infoPanel(const std::string& caption) override;
    void viewChanged(View view) override;
    void closeRequested() override;
    // Recorder.
    void resultRecorded(const ResultRecord& record) override;

private:
    bool answerBox(const std::string& text, bool prompt, bool& answer);
    template <typename Call>
    void tell(Call call);

    Operator& frontEnd_;
    Recorder* recorder_ = nullptr;
    std::vector<BenchListener*> listeners_;
    Answering* answering_ = nullptr;
    int boxDepth_ = 0;
};

}  // namespace quilor

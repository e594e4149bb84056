// Option dialog model.
#include "core/options/option_editor.h"

#include "core/bench/text.h"

namespace quilor {

namespace {

// Keeps the state of one option dialog apart from any window. The constructor copies eight option
// bytes out of the customer image, choose() edits that copy, and shown() and boxes() tell what to
// display. The image stays untouched until Ok(), which stores the bytes of result() that the
// member writes. The member is held by pointer and must outlive the model.
constexpr const char* kDefaultCaptionPrefix = "Option Setup for ";

uint16_t Sh69pWord(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | (high << 8)); }

}  // namespace

// With optionOffset 64, index 3 gives 67, while index 5 gives 257 whatever the offset is.
size_t OptionByteOffset(uint16_t optionOffset, int index) {
    return index < 4 ? size_t{optionOffset} + static_cast<size_t>(index) : 256u + static_cast<size_t>(index - 4);
}

OptionEditorModel::OptionEditorModel(const OptionMember& member, std::string chipName, uint16_t optionOffset,
                                     const CustomerImage& image)
    : member_(&member), chipName_(std::move(chipName)), optionOffset_(optionOffset) {
    for (int i = 0; i < 8; ++i) {
        const size_t offset = OptionByteOffset(optionOffset_, i);
        // An offset past the image reads as 0, and Ok() skips the same offset when writing.
        working_[i] = offset < image.size() ? image[offset] : 0;
    }
    if (member.layout == OptionLayout::Sh69pWord) {
        // refreshBox() addresses these two boxes by position, so their order matters. They show
        // the image's own words until the first choice.
        boxes_.push_back({0, "Option 0: ", Format("0x%.4x", Sh69pWord(working_[0], working_[1]))});
        boxes_.push_back({1, "Option 1: ", Format("0x%.4x", Sh69pWord(working_[2], working_[3]))});
        return;
    }
    for (int i = 0; i < 8; ++i)
        if (member.covers(i)) boxes_.push_back({i, "Option " + std::to_string(i) + ": ", byteText(i)});
}

std::string OptionEditorModel::caption() const {
    return (member_->captionPrefix.empty() ? std::string(kDefaultCaptionPrefix) : member_->captionPrefix) + chipName_;
}

uint8_t OptionEditorModel::code(size_t field) const {
    const OptionField& f = member_->fields.at(field);
    // For bits 4-3 of 0x5A: 0x5A & 0x18 is 0x18, shifted right by 3 gives code 3.
    return static_cast<uint8_t>((working_[f.byte] & f.mask()) >> f.low);
}

int OptionEditorModel::choiceWithCode(size_t field, uint8_t value) const {
    const OptionField& f = member_->fields.at(field);
    for (size_t i = 0; i < f.choices.size(); ++i)
        if (f.choices[i].code == value) return static_cast<int>(i);
    return -1;
}

int OptionEditorModel::shown(size_t field) const {
    const OptionField& f = member_->fields.at(field);
    const int match = choiceWithCode(field, code(field));
    // An empty choice list also returns -1 here, which keeps the size minus one below from being
    // used as an index.
    if (match >= 0 || f.choices.empty()) return match;
    if (f.rules & fieldrule::kUnknownShowsLast) return static_cast<int>(f.choices.size()) - 1;
    if (f.rules & fieldrule::kUnknownShowsFirst) return 0;
    return -1;
}

void OptionEditorModel::choose(size_t field, size_t choice) {
    const OptionField& f = member_->fields.at(field);
    const uint8_t value = f.choices.at(choice).code;
    uint8_t& byte = working_[f.byte];
    if (f.rules & fieldrule::kWholeByte)
        byte = value;
    else
        byte = static_cast<uint8_t>((byte & ~f.mask()) | ((value << f.low) & f.mask()));
    // Forced bits go in before the box is refreshed, so the box shows them too.
    applyForced(f.byte);
    if ((f.rules & fieldrule::kNoBoxRefresh) == 0) refreshBox(f.byte);
}

void OptionEditorModel::applyForced(int byte) {
    for (const ForcedBits& fb : member_->forced)
        if (fb.byte == byte) working_[byte] = static_cast<uint8_t>((working_[byte] & ~fb.mask) | fb.value);
}

std::string OptionEditorModel::byteText(int byte) const { return Format("%.2x", working_[byte]); }

void OptionEditorModel::refreshBox(int byte) {
    if (member_->layout == OptionLayout::Sh69pWord) {
        // The words the current choices give.
        const uint8_t h = working_[1];
        // With h = 0x2C the boxes read 0x2CFF and 0xD3FF, the words result() gives.
        boxes_[0].text = Format("0x%.4x", Sh69pWord(0xFF, h));
        boxes_[1].text = Format("0x%.4x", Sh69pWord(0xFF, static_cast<uint8_t>(h ^ 0xFF)));
        return;
    }
    for (Box& b : boxes_)
        if (b.index == byte) b.text = byteText(byte);
}

std::array<uint8_t, 8> OptionEditorModel::result() const {
    std::array<uint8_t, 8> out = working_;
    if (member_->layout == OptionLayout::Sh69pWord) {
        const uint8_t h = working_[1];
        out[0] = 0xFF;
        out[1] = h;
        out[2] = 0xFF;
        out[3] = static_cast<uint8_t>(h ^ 0xFF);
        return out;
    }
    // choose() forces bits only in the byte it changes, so bytes without a choice get theirs here.
    for (const ForcedBits& fb : member_->forced)
        if (fb.byte < 8) out[fb.byte] = static_cast<uint8_t>((out[fb.byte] & ~fb.mask) | fb.value);
    return out;
}

void OptionEditorModel::Ok(CustomerImage& image) const {
    const std::array<uint8_t, 8> bytes = result();
    for (int i = 0; i < 8; ++i) {
        if (!member_->writes(i)) continue;
        const size_t offset = OptionByteOffset(optionOffset_, i);
        if (offset < image.size()) image[offset] = bytes[i];
    }
}

}  // namespace quilor

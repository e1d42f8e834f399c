#include "engine/platform/input_recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/platform_info.h"
#include "engine/platform/script.h"

namespace eng {

namespace {

// The script runner reads numbers as doubles and stores floats.
float parsedBack(const std::string& text) { return static_cast<float>(readDouble(text).value_or(0)); }

// One axis of the inverse of Screen::fromReference: the reference coordinate whose image is
// `pixel`, looked for among the floats next to the plain quotient when rounding misses it.
float referenceAxis(float pixel, float offset, float scale, float limit) {
    if (scale <= 0) return 0;
    auto image = [&](float r) { return offset + r * scale; };
    float r = std::clamp((pixel - offset) / scale, 0.0f, limit);
    if (image(r) == pixel) return r;
    float best = r;
    for (float direction : {limit, 0.0f}) {
        float candidate = r;
        for (int step = 0; step < 8; ++step) {
            candidate = std::nextafter(candidate, direction);
            if (candidate < 0 || candidate > limit) break;
            if (image(candidate) == pixel) return candidate;
            if (std::fabs(image(candidate) - pixel) < std::fabs(image(best) - pixel)) best = candidate;
        }
    }
    return best;
}

}  // namespace

InputRecorder::InputRecorder(std::filesystem::path file, std::string header)
    : file_(std::move(file)), header_(std::move(header)) {}

std::string InputRecorder::formatNumber(float value) {
    if (!(value >= 0) || !std::isfinite(value)) value = 0;
    std::string text = shortestText(value);
    if (parsedBack(text) == value) return text;
    // The shortest text of the float may round to a neighbour as a double; that of the double
    // holding the float exactly cannot.
    return shortestText(static_cast<double>(value));
}

Vec2 InputRecorder::toReference(Vec2 point, const Screen& screen) {
    float s = screen.scaleFromReference();
    float ox = (screen.width - Screen::kReferenceWidth * s) * 0.5f;
    float oy = (screen.height - Screen::kReferenceHeight * s) * 0.5f;
    return {referenceAxis(point.x, ox, s, Screen::kReferenceWidth),
            referenceAxis(point.y, oy, s, Screen::kReferenceHeight)};
}

bool InputRecorder::begin(std::string& error) { return writeFileAtomically(file_, text(false), error); }

void InputRecorder::catchUp() {
    if (frames_ > cursor_) {
        add("wait " + std::to_string(frames_ - cursor_));
        cursor_ = frames_;
    }
}

void InputRecorder::recordFrame(const Input& input, const Screen& screen) {
    if (input.pressedThisFrame()) {
        catchUp();
        Vec2 ref = toReference(input.pointerPosition(), screen);
        add("tap " + formatNumber(ref.x) + " " + formatNumber(ref.y));
        cursor_++;
    }
    for (const std::string& key : input.keysThisFrame()) {
        if (!isScriptKeyName(key)) {
            // A key a script cannot name (a shift, a keypad key): only noted.
            add("# key '" + key + "' cannot be scripted");
            continue;
        }
        catchUp();
        add("key " + key);
        cursor_++;
    }
    frames_++;
    if (frames_ % kCheckpointFrames == 0) {
        std::string error;
        if (!writeFileAtomically(file_, text(false), error) && !checkpointFailed_) {
            checkpointFailed_ = true;
            Log::warning("--record: cannot write '" + file_.string() + "' (" + error +
                         "); trying again at the end of the run");
        }
    }
}

void InputRecorder::recordPause(bool paused) {
    catchUp();
    add(paused ? "background" : "foreground");
}

std::string InputRecorder::text(bool ending) const {
    std::string out = header_ + body_;
    if (frames_ > cursor_) out += "wait " + std::to_string(frames_ - cursor_) + "\n";
    if (ending) out += "quit\n";
    return out;
}

bool InputRecorder::finish(std::string& error) { return writeFileAtomically(file_, text(true), error); }

}  // namespace eng

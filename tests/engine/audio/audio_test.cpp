#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

std::vector<std::int16_t> tone(int frames, int channels, int rate, double amplitude = 16000) {
    std::vector<std::int16_t> s;
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            s.push_back(
                static_cast<std::int16_t>(std::lrint(amplitude * std::sin(2 * M_PI * 440 * i / rate))));
    return s;
}

/// A 16-bit PCM WAV file's bytes.
std::string wavBytes(const std::vector<std::int16_t>& samples, int channels, int rate) {
    std::string b;
    auto u16 = [&](unsigned v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    auto data = static_cast<std::uint32_t>(samples.size() * 2);
    b += "RIFF";
    u32(36 + data);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    b += "data";
    u32(data);
    for (auto s : samples) u16(static_cast<std::uint16_t>(s));
    return b;
}

void writeOgg(const std::filesystem::path& file, int frames, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << "this libsndfile cannot write OGG Vorbis: " << sf_strerror(nullptr);
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < s.size(); i++) s[i] = 0.5f * static_cast<float>(std::sin(0.05 * double(i)));
    sf_writef_float(sf, s.data(), frames);
    sf_close(sf);
}

/// One second of sound.
std::shared_ptr<AudioClip> secondClip() { return std::make_shared<AudioClip>(tone(1000, 1, 1000), 1, 1000); }

TEST(NullAudioBackendTest, StateRules) {
    enum class Op { Play, Advance, Pause, Resume, Stop, Pitch, Loop, DropClip };
    struct Step {
        Op op;
        double arg;
        VoiceState state;
        double position;
    };
    using S = VoiceState;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"plays until the end of the clip",
         {{Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.75, S::Playing, 0.75},
          {Op::Advance, 0.25, S::Stopped, 0}}},
        {"a looping voice wraps around",
         {{Op::Loop, 1, S::Stopped, 0},
          {Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.75, S::Playing, 0.75},
          {Op::Advance, 0.5, S::Playing, 0.25},
          {Op::Advance, 10, S::Playing, 0.25}}},
        {"pause holds the position and resume continues from it",
         {{Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.25, S::Playing, 0.25},
          {Op::Pause, 0, S::Paused, 0.25},
          {Op::Advance, 5, S::Paused, 0.25},
          {Op::Resume, 0, S::Playing, 0.25},
          {Op::Advance, 0.5, S::Playing, 0.75},
          {Op::Advance, 0.25, S::Stopped, 0}}},
        {"stop resets and play starts over",
         {{Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.5, S::Playing, 0.5},
          {Op::Stop, 0, S::Stopped, 0},
          {Op::Advance, 0.25, S::Stopped, 0},
          {Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.75, S::Playing, 0.75}}},
        {"play while playing or paused restarts",
         {{Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.5, S::Playing, 0.5},
          {Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.25, S::Playing, 0.25},
          {Op::Pause, 0, S::Paused, 0.25},
          {Op::Play, 0, S::Playing, 0}}},
        {"pitch 2 ends in half the time",
         {{Op::Pitch, 2, S::Stopped, 0},
          {Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.25, S::Playing, 0.5},
          {Op::Advance, 0.25, S::Stopped, 0}}},
        {"pitch 0.5 takes twice as long",
         {{Op::Pitch, 0.5, S::Stopped, 0},
          {Op::Play, 0, S::Playing, 0},
          {Op::Advance, 1.5, S::Playing, 0.75},
          {Op::Advance, 0.5, S::Stopped, 0}}},
        {"pause and resume do nothing on a stopped voice",
         {{Op::Pause, 0, S::Stopped, 0}, {Op::Resume, 0, S::Stopped, 0}, {Op::Advance, 0.5, S::Stopped, 0}}},
        {"a new clip stops the voice; without one it never plays",
         {{Op::Play, 0, S::Playing, 0},
          {Op::Advance, 0.25, S::Playing, 0.25},
          {Op::DropClip, 0, S::Stopped, 0},
          {Op::Play, 0, S::Stopped, 0}}},
    };
    for (const auto& c : cases) {
        NullAudioBackend backend;
        VoiceId v = backend.createVoice();
        backend.setClip(v, secondClip());
        for (std::size_t i = 0; i < c.steps.size(); i++) {
            const Step& s = c.steps[i];
            switch (s.op) {
                case Op::Play: backend.play(v); break;
                case Op::Advance: backend.advance(s.arg); break;
                case Op::Pause: backend.pause(v); break;
                case Op::Resume: backend.resume(v); break;
                case Op::Stop: backend.stop(v); break;
                case Op::Pitch: backend.setPitch(v, static_cast<float>(s.arg)); break;
                case Op::Loop: backend.setLoop(v, s.arg != 0); break;
                case Op::DropClip: backend.setClip(v, nullptr); break;
            }
            EXPECT_EQ(backend.state(v), s.state) << c.name << ", step " << i;
            EXPECT_NEAR(backend.position(v), s.position, 1e-9) << c.name << ", step " << i;
        }
    }
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<NullAudioBackend>();
        null = backend.get();
        engine.addModule(std::make_shared<AudioModule>(std::move(backend)));
        eng::Resources::of(engine).setRoots({dir.path()});
    }
    AudioSource* makeSource(const char* name = "Speaker") {
        auto* s = engine.createObject(name)->addComponent<AudioSource>();
        s->setClip(secondClip());
        return s;
    }

    test::TempDir dir;
    eng::test::TestEngine engine;
    NullAudioBackend* null = nullptr;
};

TEST_F(AudioTest, VolumeAndPitchAreClampedOnTheSourceAndItsVoice) {
    struct Case {
        float in, volume, pitch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f},
        {2, 1, 2},
        {-1, 0, AudioBackend::kMinPitch},
        {0, 0, AudioBackend::kMinPitch},
        {100, 1, AudioBackend::kMaxPitch},
        {nan, 0, AudioBackend::kMinPitch},
    };
    AudioSource* s = makeSource();
    s->play();
    VoiceId voice = 1;
    ASSERT_EQ(null->voiceCount(), 1u);
    for (const auto& c : cases) {
        s->setVolume(c.in);
        s->setPitch(c.in);
        EXPECT_EQ(s->volume(), c.volume) << c.in;
        EXPECT_EQ(null->volume(voice), c.volume) << "reaches the playing voice: " << c.in;
        EXPECT_EQ(s->pitch(), c.pitch) << c.in;
        EXPECT_EQ(null->pitch(voice), c.pitch) << c.in;
    }
    auto* listener = engine.createObject("Ears")->addComponent<AudioListener>();
    listener->setVolume(3);
    EXPECT_EQ(null->listenerGain(), 1);
    listener->setVolume(0.25f);
    EXPECT_EQ(null->listenerGain(), 0.25f);
    engine.destroy(&listener->object());
    engine.frame(0);
    EXPECT_EQ(null->listenerGain(), 1) << "the master volume goes with its listener";
}

TEST_F(AudioTest, SourceRunsOnRealTimeAndStopsWhenInactive) {
    AudioSource* s = makeSource();
    EXPECT_EQ(null->voiceCount(), 0u) << "voices are made on the first play";
    s->play();
    engine.frame(0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.25);

    engine.time().setTimeScale(0);
    engine.frame(0.25f);
    EXPECT_DOUBLE_EQ(s->time(), 0.5) << "a paused game does not pause sound";
    engine.time().setTimeScale(1);

    s->pause();
    engine.frame(0.25f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_DOUBLE_EQ(s->time(), 0.5);
    s->unPause();
    engine.frame(0.25f);
    EXPECT_DOUBLE_EQ(s->time(), 0.75);
    engine.frame(0.25f);
    EXPECT_FALSE(s->isPlaying()) << "ends with its clip";
    EXPECT_EQ(s->time(), 0);

    s->play();
    s->object().setActive(false);
    engine.frame(0.1f);
    EXPECT_FALSE(s->isPlaying()) << "a deactivated object's sound stops";
    {
        LogCapture log;
        s->play();
        EXPECT_TRUE(log.contains(LogLevel::Warning, "AudioSource on 'Speaker': cannot play while inactive"));
    }
    engine.frame(0.1f);
    EXPECT_FALSE(s->isPlaying());
    s->object().setActive(true);
    s->play();
    s->setEnabled(false);
    engine.frame(0.1f);
    EXPECT_FALSE(s->isPlaying()) << "so does a disabled source's";

    engine.destroy(&s->object());
    engine.frame(0.1f);
    EXPECT_EQ(null->voiceCount(), 0u) << "a destroyed source gives its voice back";
}

TEST_F(AudioTest, EffectsPoolTakesTheFirstIdleSource) {
    // The game's effects manager: a pool of sources, the first idle one plays the next effect.
    std::vector<AudioSource*> pool;
    for (int i = 0; i < 3; i++) pool.push_back(makeSource());
    auto playNext = [&](float pitch) {
        for (AudioSource* s : pool)
            if (!s->isPlaying()) {
                s->setPitch(pitch);
                s->play();
                return s;
            }
        return static_cast<AudioSource*>(nullptr);
    };
    EXPECT_EQ(playNext(1), pool[0]);
    EXPECT_EQ(playNext(2), pool[1]);
    engine.frame(0.25f);
    EXPECT_EQ(playNext(1), pool[2]);
    EXPECT_EQ(playNext(1), nullptr);
    engine.frame(0.25f);  // pool[1] at pitch 2 has played its second
    EXPECT_EQ(playNext(1), pool[1]);
    EXPECT_EQ(null->voiceCount(), 3u);
}

TEST(AudioModuleTest, WithoutAModuleSourcesStaySilent) {
    eng::test::TestEngine engine;
    auto* s = engine.createObject("Speaker")->addComponent<AudioSource>();
    s->setClip(secondClip());
    s->play();
    engine.frame(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, ContentCarriesSourcesAndListeners) {
    dir.write("Audio/BGM/Theme.wav", wavBytes(tone(1000, 2, 1000), 2, 1000));
    dir.write("Audio/SE/Tap.wav", wavBytes(tone(100, 1, 1000), 1, 1000));
    dir.write("build.json", R"({"kind": "build", "scenes": ["Sound"]})");
    dir.write("Scenes/Sound.json", R"({"kind": "scene", "objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio/BGM/Theme", "volume": 2,
                                          "pitch": 0.5, "loop": true, "playOnAwake": true}]},
        {"name": "Tap", "components": [{"type": "AudioSource", "clip": "Audio/SE/Tap"}]},
        {"name": "Ears", "components": [{"type": "AudioListener", "volume": 0.5}]}]})");
    ASSERT_EQ(loadBuildList(engine), "");
    ASSERT_EQ(engine.loadSceneNow("Sound"), "");

    auto* music = engine.find("Music")->getComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip()->name(), "Theme");
    EXPECT_EQ(music->volume(), 1);
    EXPECT_FALSE(engine.find("Tap")->getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(null->voiceCount(), 1u);
    EXPECT_EQ(null->listenerGain(), 0.5f);
    for (int i = 0; i < 12; i++) engine.frame(0.25f);  // 3 s: one and a half passes at pitch 0.5
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.5, 1e-6);
}

TEST_F(AudioTest, ClipsDecodeFromWavAndOgg) {
    auto mono = tone(2205, 1, 22050, 32767);
    mono.back() = -32768;
    dir.write("Audio/SE/SE_Tap.wav", wavBytes(mono, 1, 22050));
    dir.write("Audio/BGM/BGM_Title.wav", wavBytes(tone(8000, 2, 16000), 2, 16000));
    writeOgg(dir / "Audio/BGM/BGM_Game.ogg", 44100, 44100);
    struct Case {
        const char* path;
        const char* name;
        int channels, rate;
        double length;
    };
    const Case cases[] = {
        {"Audio/SE/SE_Tap", "SE_Tap", 1, 22050, 0.1},
        {"Audio/BGM/BGM_Title", "BGM_Title", 2, 16000, 0.5},
        {"Audio/BGM/BGM_Game", "BGM_Game", 1, 44100, 1.0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = eng::Resources::of(engine).tryLoad<AudioClip>(c.path, error);
        ASSERT_NE(clip, nullptr) << c.path << ": " << error;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->channels(), c.channels) << c.path;
        EXPECT_EQ(clip->sampleRate(), c.rate) << c.path;
        EXPECT_NEAR(clip->length(), c.length, 1e-3) << c.path;
    }
    auto tap = eng::Resources::of(engine).load<AudioClip>("Audio/SE/SE_Tap");
    EXPECT_EQ(tap->samples(), mono) << "16-bit samples come through unchanged, full scale too";
}

TEST_F(AudioTest, ClipsAreDecodedOnlyWhenTheirSamplesAreAskedFor) {
    // The null back end plays by length alone: a headless run never decodes a sound.
    auto stereo = tone(20000, 2, 16000, 32767);
    stereo.front() = -32768;
    dir.write("Audio/BGM/Long.wav", wavBytes(stereo, 2, 16000));
    writeOgg(dir / "Audio/BGM/Long2.ogg", 40000, 44100);
    auto wav = eng::Resources::of(engine).load<AudioClip>("Audio/BGM/Long");
    auto ogg = eng::Resources::of(engine).load<AudioClip>("Audio/BGM/Long2");
    ASSERT_TRUE(wav && ogg);
    auto* s = engine.createObject("Speaker")->addComponent<AudioSource>();
    s->setClip(wav);
    s->play();
    engine.frame(0.1f);
    EXPECT_TRUE(s->isPlaying());
    for (int i = 0; i < 15; i++) engine.frame(0.1f);
    EXPECT_FALSE(s->isPlaying()) << "1.25 s played out by its length";
    EXPECT_FALSE(wav->isDecoded());
    EXPECT_FALSE(ogg->isDecoded());

    EXPECT_EQ(wav->samples(), stereo);
    EXPECT_TRUE(wav->isDecoded());
    const auto& decoded = ogg->samples();
    ASSERT_EQ(static_cast<std::int64_t>(decoded.size()), ogg->frameCount());
    EXPECT_EQ(ogg->frameCount(), 40000);
    EXPECT_GT(*std::max_element(decoded.begin(), decoded.end()), 8000) << "the tone came through";
}

TEST_F(AudioTest, UnreadableClipsAreErrorsNamingTheFile) {
    auto sixChannels = wavBytes(tone(10, 6, 8000), 6, 8000);
    struct Case {
        const char* file;
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"Audio/SE/Garbage.wav", "just some text", "Audio/SE/Garbage.wav: not a sound file"},
        {"Audio/SE/Empty.ogg", "", "Audio/SE/Empty.ogg: not a sound file"},
        {"Audio/SE/Half.wav", wavBytes(tone(10, 1, 8000), 1, 8000).substr(0, 20), "Audio/SE/Half.wav: "},
        {"Audio/SE/Surround.wav", sixChannels, "Audio/SE/Surround.wav: has 6 channels"},
        {"Audio/SE/Silent.wav", wavBytes({}, 1, 8000), "Audio/SE/Silent.wav: holds no sound"},
    };
    for (const auto& c : cases) {
        dir.write(c.file, c.bytes);
        std::string path = std::filesystem::path(c.file).replace_extension().generic_string();
        std::string error;
        EXPECT_EQ(eng::Resources::of(engine).tryLoad<AudioClip>(path, error), nullptr) << c.file;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST_F(AudioTest, LoadAllGathersAFolderOfClips) {
    dir.write("Audio/SE/SE_A.wav", wavBytes(tone(100, 1, 8000), 1, 8000));
    writeOgg(dir / "Audio/SE/SE_B.ogg", 800, 8000);
    dir.write("Audio/SE/More/SE_C.wav", wavBytes(tone(100, 2, 8000), 2, 8000));
    dir.write("Audio/SE/Broken.wav", "RIFF????WAVE");
    dir.write("Audio/BGM/BGM_A.wav", wavBytes(tone(100, 1, 8000), 1, 8000));
    std::vector<std::string> errors;
    auto clips = eng::Resources::of(engine).loadAll<AudioClip>("Audio/SE", &errors);
    std::vector<std::string> names;
    for (const auto& c : clips) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"SE_C", "SE_A", "SE_B"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Audio/SE/Broken.wav"), std::string::npos) << errors[0];
}

/// Points OpenAL Soft at its wave writer, once per process: the library reads its configuration
/// when first used.
const std::filesystem::path& waveOutput() {
    static test::TempDir dir;
    static const std::filesystem::path out = [] {
        auto file = dir / "mix.wav";
        auto conf = dir.write("alsoft.conf", "drivers=wave\n[wave]\nfile=" + file.string() + "\n");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        return file;
    }();
    return out;
}

TEST(OpenALBackendTest, PlaysThroughTheWaveWriter) {
    const auto& out = waveOutput();
    std::filesystem::remove(out);
    {
        std::string error;
        auto opened = OpenALBackend::open(nullptr, error);
        ASSERT_NE(opened, nullptr) << "OpenAL Soft's wave writer (ALSOFT_CONF, drivers=wave) did not open: "
                                   << error;
        OpenALBackend* backend = opened.get();
        eng::test::TestEngine engine;
        engine.addModule(std::make_shared<AudioModule>(std::move(opened)));
        auto* s = engine.createObject("Tone")->addComponent<AudioSource>();
        s->setClip(std::make_shared<AudioClip>(tone(22050, 1, 22050), 1, 22050));
        s->setLoop(true);
        s->play();
        // The writer mixes in real time; give it a fifth of a second of the tone.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (s->time() < 0.2 && std::chrono::steady_clock::now() < until) {
            engine.frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(s->isPlaying());
        ASSERT_GE(s->time(), 0.2) << "the device never mixed the source";

        s->pause();
        double held = s->time();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(s->isPaused());
        EXPECT_EQ(s->time(), held);
        s->unPause();
        EXPECT_TRUE(s->isPlaying());
        s->stop();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0);

        EXPECT_EQ(backend->bufferCount(), 1u);
        s->setClip(nullptr);
        engine.frame(1.0f / 60);
        EXPECT_EQ(backend->bufferCount(), 0u) << "a clip nobody holds loses its buffer";
    }  // closing the device finishes the file

    SF_INFO info{};
    SNDFILE* sf = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr) << "the wave writer left no readable file " << out << ": " << sf_strerror(nullptr);
    std::vector<float> mix(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(sf, mix.data(), info.frames);
    sf_close(sf);
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(info.frames, 0);
    EXPECT_GT(peak, 0.1f) << "the mix is silent";
}

TEST(AudioModuleTest, AnUnopenableDeviceFallsBackToSilence) {
    waveOutput();  // the same OpenAL configuration as every other test in this process
    LogCapture log;
    auto backend = AudioModule::openDeviceOrNull("No Such Device");
    EXPECT_EQ(backend->name(), "null");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "cannot open the audio device 'No Such Device'"));
    EXPECT_EQ(AudioModule::forRun(true)->backend().name(), "null");
}

}  // namespace
}  // namespace eng

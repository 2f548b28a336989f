/*
 * Plays MIDI files through FluidSynth into a looping sound buffer, after checking and trying out
 * the instrument banks they use. The loader turns files into shared bytes held by banks and
 * segments; connectBank() ties a bank to a segment, and download() must hand that segment to the
 * performance before playPrimary() accepts it. playPrimary() fills the whole buffer, then a thread
 * refills each section that play has left, counting repeats and noticing the end as it renders.
 * That thread and the callers share the synthesiser, the player and the notification queue under
 * m_mutex.
 */
#include "platform/dmusic/dmSynth.h"

#include <fluidsynth.h>
#include <glib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "platform/dmusic/dmDlsFile.h"
#include "platform/dmusic/dmMidiFile.h"
#include "platform/dsound/dsBackend.h"

namespace
{
constexpr std::uint32_t kFrameBytes = 4; // 16-bit stereo
// Sections are equal and hold whole frames, so a section's index times this is its byte offset in
// the buffer.
constexpr std::uint32_t kSectionBytes = dmSynth::kSectionFrames * kFrameBytes;
constexpr std::uint32_t kBufferBytes = kSectionBytes * dmSynth::kSections;
constexpr double kRate = 44100.0;
constexpr double kGain = 0.6;
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};
constexpr const char* kMemoryPrefix = "korlan-memory:";
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr const char* kBankFileName = "/korlan-bank-XXXXXX.dls";
constexpr int kBankFileSuffix = 4; // ".dls"

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
class BankFile;
using SharedBankFile = std::shared_ptr<const BankFile>;

// Banks handed to the synthesiser from memory: its SoundFont loader opens
// them by a name of ours, and real files (the GM set) by their path.
class MemoryFiles
{
public:
    // The counter only goes up, so a removed bank's name does not come back for another one. The
    // map holds a share of the bytes until remove().
    static std::string add(Bytes bytes)
    {
        std::lock_guard lock(mutex());
        const std::string name = kMemoryPrefix + std::to_string(++counter());
        files()[name] = std::move(bytes);
        return name;
    }
    static void remove(const std::string& name)
    {
        std::lock_guard lock(mutex());
        files().erase(name);
    }
    // Returns a share of the bytes, so a handle opened on them stays valid even if the name is
    // removed meanwhile.
    static Bytes find(const char* name)
    {
        std::lock_guard lock(mutex());
        const auto found = files().find(name);
        return found == files().end() ? nullptr : found->second;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::map<std::string, Bytes>& files()
    {
        static std::map<std::string, Bytes> f;
        return f;
    }
    static std::uint64_t& counter()
    {
        static std::uint64_t c = 0;
        return c;
    }
};

// A RIFF header is the id, a four-byte size and the form type, hence the second comparison at
// offset 8.
bool isDls(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= kRiffHeaderBytes && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "DLS ", 4) == 0;
}

// A DLS bank as the synthesiser's DLS reader takes it: by path only, and it
// reads the waves when notes need them, so the checked bytes stay in a
// private temporary file for as long as the bank is loaded. Written once
// when the bank loads; its trial and every performance that plays it share it.
class BankFile
{
public:
    explicit BankFile(const std::vector<std::uint8_t>& bytes)
    {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + kBankFileName;
        // mkstemps() replaces the six X's in name itself and has to be told how long the suffix
        // after them is.
        const int file = ::mkstemps(name.data(), kBankFileSuffix);
        if (file < 0)
            return;
        std::size_t written = 0;
        // One write may take fewer bytes than asked, so the loop goes on from where the last one
        // ended: if 4096 of 10000 bytes went out, the next call offers the remaining 5904.
        while (written < bytes.size())
        {
            const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
            if (count <= 0)
                break;
            written += std::size_t(count);
        }
        ::close(file);
        if (written != bytes.size())
        {
            ::unlink(name.c_str());
            return;
        }
        // Set only once the whole file is on disk, so a path that is not empty names a complete
        // copy, which the destructor then removes.
        m_path = std::move(name);
    }
    ~BankFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    // A copy would share the path, and the first of the two destroyed would delete the file under
    // the other.
    BankFile(const BankFile&) = delete;
    BankFile& operator=(const BankFile&) = delete;

    // Empty when the file could not be written.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// One open handle of the synthesiser's: either bytes with a read position in at, or a file that
// keeps its own position. The four callbacks below tell them apart by whether file is set.
struct OpenBank
{
    Bytes bytes;
    std::FILE* file = nullptr;
    std::int64_t at = 0;
};

void* openBank(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strncmp(name, kMemoryPrefix, std::strlen(kMemoryPrefix)) == 0)
    {
        // A name with the prefix is looked up in memory only; if it is gone, the open fails and no
        // file of that name is tried.
        Bytes bytes = MemoryFiles::find(name);
        return bytes ? new OpenBank{std::move(bytes), nullptr, 0} : nullptr;
    }
    std::FILE* file = std::fopen(name, "rb");
    return file ? new OpenBank{nullptr, file, 0} : nullptr;
}

int readBank(void* buffer, fluid_long_long_t count, void* handle)
{
    auto& bank = *static_cast<OpenBank*>(handle);
    if (count < 0)
        return FLUID_FAILED;
    // Less than the full count is a failure, here as for memory below.
    if (bank.file)
        return std::fread(buffer, 1, std::size_t(count), bank.file) == std::size_t(count) ? FLUID_OK : FLUID_FAILED;
    // Compares count with what is left instead of adding it to the position, which could overflow:
    // with 100 bytes and the position at 90, a count of 20 exceeds the 10 left and nothing is
    // copied.
    if (bank.at < 0 || std::size_t(bank.at) > bank.bytes->size() || std::size_t(count) > bank.bytes->size() - std::size_t(bank.at))
        return FLUID_FAILED;
    std::memcpy(buffer, bank.bytes->data() + bank.at, std::size_t(count));
    bank.at += count;
    return FLUID_OK;
}

int seekBank(void* handle, fluid_long_long_t offset, int origin)
{
    auto& bank = *static_cast<OpenBank*>(handle);
    if (bank.file)
        return std::fseek(bank.file, long(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    const auto size = static_cast<std::int64_t>(bank.bytes->size());
    const std::int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? bank.at : size;
    // The target has to lie between the start and the end, the end itself included. With 100 bytes
    // and the position at 40, a seek from the current position may go from -40 to 60; a refused
    // one leaves the position as it was.
    if (offset < -base || offset > size - base)
        return FLUID_FAILED;
    bank.at = base + offset;
    return FLUID_OK;
}

fluid_long_long_t tellBank(void* handle)
{
    auto& bank = *static_cast<OpenBank*>(handle);
    return bank.file ? std::ftell(bank.file) : bank.at;
}

int closeBank(void* handle)
{
    auto* bank = static_cast<OpenBank*>(handle);
    if (bank->file)
        std::fclose(bank->file);
    // Also gives up the handle's share of a memory bank's bytes.
    delete bank;
    return FLUID_OK;
}

struct SettingsFree
{
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
// A synthesiser uses its settings for as long as it lives, so the settings have to be freed after
// it. Where both are held, the settings are declared first, since destruction runs in reverse.
struct SynthFree
{
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
// The player refers to its synthesiser and has to be deleted before it.
struct PlayerFree
{
    void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
};
using Settings = std::unique_ptr<fluid_settings_t, SettingsFree>;
using Synth = std::unique_ptr<fluid_synth_t, SynthFree>;
using Player = std::unique_ptr<fluid_player_t, PlayerFree>;

void ignoreGlibLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// The synthesiser's messages and its DLS reader's (GLib's log without a
// domain, which nothing else here writes) are not the game's log; a bank or
// track it cannot read is told by the result.
void quietLog()
{
    // Both log settings hold for the whole process, so they are made once however many
    // synthesisers follow.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        g_log_set_handler(nullptr, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                          ignoreGlibLog, nullptr);
    });
}

// A synthesiser that renders when asked (no audio driver, the MIDI player
// timed by the samples it renders), dry, at the mixer's rate.
bool makeSynth(Settings& settings, Synth& synth)
{
    quietLog();
    settings.reset(new_fluid_settings());
    if (!settings)
        return false;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kRate);
    fluid_settings_setnum(settings.get(), "synth.gain", kGain);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    // Ties the player's clock to the rendered samples, so the track advances just as far as the
    // sections written, even when they are rendered faster than they are heard, as in the first
    // fill.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "player.reset-synth", 1);
    synth.reset(new_fluid_synth(settings.get()));
    if (!synth)
        return false;
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings.get());
    if (!loader)
        return false;
    // Routes the loader's file access through the callbacks above, which is what lets a bank be
    // opened by its memory name. Once added, the loader belongs to the synthesiser and is freed
    // with it.
    fluid_sfloader_set_callbacks(loader, openBank, readBank, seekBank, tellBank, closeBank);
    fluid_synth_add_sfloader(synth.get(), loader);
    return true;
}

// Whether the synthesiser reads the bytes as an instrument bank; a DLS
// bank's bytes are read from their file.
bool readsAsBank(const Bytes& bytes, const BankFile* file)
{
    Settings settings;
    Synth synth;
    if (!makeSynth(settings, synth))
        return false;
    if (file != nullptr)
        return !file->path().empty() && fluid_synth_sfload(synth.get(), file->path().c_str(), 0) != FLUID_FAILED;
    const std::string name = MemoryFiles::add(bytes);
    const int id = fluid_synth_sfload(synth.get(), name.c_str(), 0);
    MemoryFiles::remove(name);
    return id != FLUID_FAILED;
}

// Holds shares only, so the loaded bytes and the temporary file outlive this object while a
// segment or performance still uses them.
class Bank final : public dmCollection
{
public:
    Bank(Bytes bytes, SharedBankFile file) : bytes(std::move(bytes)), file(std::move(file)) {}
    Bytes bytes;
    SharedBankFile file; // a DLS bank's
};

class Segment final : public dmSegment
{
public:
    explicit Segment(Bytes bytes) : midi(std::move(bytes)) {}

    // Takes shares of the bank's data, so the collection may be destroyed afterwards. A
    // performance picks the bank up at its next download(), not here.
    dsResult connectBank(dmCollection& collection) override
    {
        auto* own = dynamic_cast<Bank*>(&collection);
        if (!own)
            return dsError::InvalidParam;
        bank = own->bytes;
        bankFile = own->file;
        return dsError::Ok;
    }
    dsResult markStandardMidi() override { return dsError::Ok; }
    dsResult setRepeats(std::int32_t count) override
    {
        repeats = count;
        return dsError::Ok;
    }

    Bytes midi;
    Bytes bank;
    SharedBankFile bankFile; // a DLS bank's
    std::int32_t repeats = 0;
};

class Loader final : public dmLoader
{
public:
    explicit Loader(dmSynth::FileReader reader) : m_reader(std::move(reader)) {}

    dsResult loadBank(const char*, const char* fullPath, std::unique_ptr<dmCollection>& bank) override
    {
        // Cleared first, so that a failure leaves the caller with no bank instead of an earlier
        // one.
        bank.reset();
        Bytes bytes;
        if (const dsResult code = read(fullPath, dmSynth::kMaxBankBytes, bytes); dsFailed(code))
            return code;
        // Every bank the synthesiser reads is a RIFF file: others need no
        // trial. A DLS bank's structure is checked first, by our own bounded
        // walk, so that a hostile one never reaches the synthesiser's reader.
        if (bytes->size() < kRiffHeaderBytes || std::memcmp(bytes->data(), "RIFF", 4) != 0 ||
            (isDls(*bytes) && !dmDlsFile::check(*bytes)))
            return dmError::BankNotLoaded;
        // Written after the structure check and before the trial, which reads this very file. A
        // SoundFont gets none and is tried from memory.
        SharedBankFile file = isDls(*bytes) ? std::make_shared<const BankFile>(*bytes) : nullptr;
        if (!readsAsBank(bytes, file.get()))
            return dmError::BankNotLoaded;
        bank = std::make_unique<Bank>(std::move(bytes), std::move(file));
        return dsError::Ok;
    }

    dsResult loadSegment(const char* fullPath, std::unique_ptr<dmSegment>& segment) override
    {
        segment.reset();
        Bytes bytes;
        if (const dsResult code = read(fullPath, dmSynth::kMaxMidiBytes, bytes); dsFailed(code))
            return code;
        // Tested before the MIDI check so that a wave gets its own result; that check would refuse
        // it as a bad format.
        if (bytes->size() >= 4 && std::memcmp(bytes->data(), "RIFF", 4) == 0)
            return dsError::Unsupported; // a wave: the synthesiser plays only MIDI
        // The player trusts the header's counts: a track it declares but the
        // file lacks can hold it for minutes.
        if (!dmMidiFile::check(*bytes))
            return dmError::FormatNotSupported;
        segment = std::make_unique<Segment>(std::move(bytes));
        return dsError::Ok;
    }

    dsResult clearCache() override { return dsError::Ok; }

private:
    // Turns the reader's outcome into a result code. A null path or an empty reader counts as a
    // missing file, and the size is compared with the limit again here, so the limit holds even if
    // the reader did not keep to it.
    dsResult read(const char* path, std::uint32_t limit, Bytes& bytes)
    {
        auto read = std::make_shared<std::vector<std::uint8_t>>();
        const dmSynth::ReadResult result =
            path && m_reader ? m_reader(path, limit, *read) : dmSynth::ReadResult::missing;
        if (result == dmSynth::ReadResult::missing)
            return dmError::FileNotFound;
        if (result == dmSynth::ReadResult::tooLarge || read->size() > limit)
            return dmError::FormatNotSupported;
        bytes = std::move(read);
        return dsError::Ok;
    }

    dmSynth::FileReader m_reader;
};

class Performance final : public dmPerformance
{
public:
    // The thread has to be joined before the members go, since it uses them and a joinable
    // std::thread ends the program when destroyed.
    ~Performance() override { closeDown(); }

    // Readies the performance for one segment: starts the synthesiser on first use, ends what is
    // playing, and swaps the previous segment's bank for this one's. A bank that fails to load
    // here does not fail the call; m_bankId then stays FLUID_FAILED and the notes use the General
    // MIDI set, if there is one.
    dsResult download(dmSegment& segment) override
    {
        auto* own = dynamic_cast<Segment*>(&segment);
        if (!own || !startSynth())
            return dsError::Generic;
        // Before the lock, because stop() takes the same mutex, which is not recursive.
        stop();
        std::lock_guard lock(m_mutex);
        dropBank();
        if (own->bankFile)
        {
            m_bankFile = own->bankFile;
            if (!m_bankFile->path().empty())
                m_bankId = fluid_synth_sfload(m_synth.get(), m_bankFile->path().c_str(), 1);
        }
        else if (own->bank)
        {
            m_bankName = MemoryFiles::add(own->bank);
            // FluidSynth looks through the banks from the last loaded to the first, so this one's
            // instruments come before those of the General MIDI set, which stay as the fallback.
            // The final 1 makes the channels choose their presets anew.
            m_bankId = fluid_synth_sfload(m_synth.get(), m_bankName.c_str(), 1);
        }
        m_midi = own->midi;
        m_repeats = own->repeats;
        return dsError::Ok;
    }

    dsResult askSegmentNotifications() override
    {
        m_notify = true;
        return dsError::Ok;
    }

    dsResult playPrimary(dmSegment& segment) override
    {
        auto* own = dynamic_cast<Segment*>(&segment);
        // Compares the pointers, not the contents: the segment has to share the bytes last
        // downloaded, and a second load of the same file does not.
        if (!own || own->midi != m_midi || !m_synth)
            return dsError::InvalidCall;
        stop();
        if (!makeBuffer())
            return dsError::Generic;
        {
            std::lock_guard lock(m_mutex);
            m_repeats = own->repeats;
            // No end is being counted down yet. followTrack() acts only on a positive value.
            m_tail = -1;
            fluid_synth_system_reset(m_synth.get());
            if (!startPlayer())
                return dsError::Generic;
            // Fills all sections before play starts, so the thread has nothing to write until play
            // leaves section 0.
            for (std::uint32_t section = 0; section < dmSynth::kSections; ++section)
                renderSection(section);
            m_writeSection = 0;
        }
        m_buffer->setCurrentPosition(0);
        if (dsFailed(m_buffer->play(kDsPlayLooping)))
            return dsError::Generic;
        m_stopping = false;
        m_thread = std::thread([this] { run(); });
        return dsError::Ok;
    }

    // The flag is set before the signal, so the woken thread sees it and returns. The join comes
    // before the lock because the thread may itself be waiting for m_mutex; joining with it held
    // would deadlock.
    dsResult stop() override
    {
        if (m_thread.joinable())
        {
            m_stopping = true;
            m_event->signal();
            m_thread.join();
        }
        if (m_buffer)
            m_buffer->stop();
        std::lock_guard lock(m_mutex);
        m_player.reset();
        if (m_synth)
            fluid_synth_all_sounds_off(m_synth.get(), -1);
        return dsError::Ok;
    }

    dsResult setGlobalVolume(std::int32_t volume) override
    {
        // Kept even without a buffer; makeBuffer() applies it when one is created.
        m_volume = std::clamp(volume, kDsVolumeMin, kDsVolumeMax);
        if (m_buffer)
            m_buffer->setVolume(m_volume);
        return dsError::Ok;
    }

    dsResult setGlobalTempo(float tempo) override
    {
        // Written as a negated comparison so that NaN is refused too, along with zero and negative
        // values.
        if (!(tempo > 0.0f) || tempo > 100.0f)
            return dsError::InvalidParam;
        std::lock_guard lock(m_mutex);
        // Kept for later players as well: startPlayer() sets it again on each one, including those
        // made for repeats.
        m_tempo = tempo;
        if (m_player)
            fluid_player_set_tempo(m_player.get(), FLUID_PLAYER_TEMPO_INTERNAL, double(m_tempo));
        return dsError::Ok;
    }

    bool nextNotification(dmNotification& notification) override
    {
        std::lock_guard lock(m_mutex);
        if (m_notifications.empty())
            return false;
        notification = m_notifications.front();
        m_notifications.pop_front();
        return true;
    }

    dsResult closeDown() override
    {
        // Joins the thread and drops the player, so that neither still uses the buffer or
        // synthesiser freed below. On a second call the pointers are already empty and the steps
        // do nothing.
        stop();
        std::lock_guard lock(m_mutex);
        m_buffer.reset();
        m_device.reset();
        dropBank();
        m_synth.reset();
        m_settings.reset();
        m_notifications.clear();
        return dsError::Ok;
    }

private:
    bool startSynth()
    {
        if (m_synth)
            return true;
        std::lock_guard lock(m_mutex);
        if (!makeSynth(m_settings, m_synth))
        {
            // A set m_synth means ready to use, here and in the callers, so one left half set up
            // must not remain.
            m_synth.reset();
            return false;
        }
        const std::string path = dmSynth::generalMidiPath();
        // Without a GM set the notes fall silent, but the track runs and reports.
        if (!path.empty())
            fluid_synth_sfload(m_synth.get(), path.c_str(), 1);
        return true;
    }

    // Called under m_mutex. The bank is unloaded before its name or file is given up, since the
    // synthesiser may read from them as long as it is loaded.
    void dropBank()
    {
        if (m_bankId != FLUID_FAILED && m_synth)
            fluid_synth_sfunload(m_synth.get(), m_bankId, 1);
        m_bankId = FLUID_FAILED;
        if (!m_bankName.empty())
            MemoryFiles::remove(m_bankName);
        m_bankName.clear();
        m_bankFile.reset();
    }

    // Makes the buffer once and reuses it for later plays. On each failure after its creation it
    // is dropped again, so a buffer that exists has its notifications in place.
    bool makeBuffer()
    {
        if (m_buffer)
            return true;
        if (dsFailed(dsCreateDevice(m_device)) || !m_device)
            return false;
        dsBufferDesc desc;
        desc.flags = dsFlag::CtrlVolume | dsFlag::CtrlPositionNotify | dsFlag::GlobalFocus | dsFlag::GetCurrentPosition2;
        desc.bytes = kBufferBytes;
        desc.format = {kDsFormatPcm, 2, kDsOutputRate, kDsOutputRate * kFrameBytes, kFrameBytes, 16, 0};
        if (dsFailed(m_device->createBuffer(desc, m_buffer)) || !m_buffer || dsFailed(m_buffer->queryNotify()))
        {
            m_buffer.reset();
            return false;
        }
        m_event = std::make_shared<dsEvent>();
        std::vector<dsNotifyPosition> positions;
        // One notification at the start of each section, all on the same event: the thread wakes
        // whenever play enters a section and works out from the position which one it is.
        for (std::uint32_t section = 0; section < dmSynth::kSections; ++section)
            positions.push_back({section * kSectionBytes, m_event});
        if (dsFailed(m_buffer->setNotificationPositions(positions)))
        {
            m_buffer.reset();
            return false;
        }
        m_buffer->setVolume(m_volume);
        return true;
    }

    // Under m_mutex.
    bool startPlayer()
    {
        m_player.reset(new_fluid_player(m_synth.get()));
        if (!m_player || fluid_player_add_mem(m_player.get(), m_midi->data(), m_midi->size()) != FLUID_OK)
        {
            m_player.reset();
            return false;
        }
        fluid_player_set_tempo(m_player.get(), FLUID_PLAYER_TEMPO_INTERNAL, double(m_tempo));
        return fluid_player_play(m_player.get()) == FLUID_OK;
    }

    void post(std::uint32_t type)
    {
        if (m_notify)
            m_notifications.push_back({true, type});
    }

    // The player reports its end only a few seconds after the last event:
    // the end is where its ticks pass the file's length.
    static bool trackEnded(fluid_player_t& player)
    {
        const int total = fluid_player_get_total_ticks(&player);
        // A total of 0 must not be compared, or tick 0 would already count as the end.
        return fluid_player_get_status(&player) == FLUID_PLAYER_DONE ||
               (total > 0 && fluid_player_get_current_tick(&player) >= total);
    }

    // The track's end: played again while repeats remain, else a buffer's
    // length of its fading notes before the end is reported. Under m_mutex.
    void followTrack()
    {
        // Reached once per section. After the end there is no player, so each further section
        // takes one off the tail; at 0 the end is posted and m_ended tells run() to stop the
        // buffer.
        if (!m_player || !trackEnded(*m_player))
        {
            if (m_tail > 0 && --m_tail == 0)
            {
                post(dmSegmentEvent::End);
                m_player.reset();
                m_ended = true;
            }
            return;
        }
        // The count is of extra plays: 2 gives three in all, posting Loop twice and then End. A
        // negative count is not decremented and so does not run out.
        if (m_repeats != 0)
        {
            if (m_repeats > 0)
                --m_repeats;
            startPlayer();
            post(dmSegmentEvent::Loop);
            return;
        }
        m_player.reset();
        m_tail = dmSynth::kSections;
    }

    // Under m_mutex.
    void renderSection(std::uint32_t section)
    {
        followTrack();
        m_scratch.resize(std::size_t(dmSynth::kSectionFrames) * 2);
        // Left and right go into the same array, from offsets 0 and 1 in steps of 2, which gives
        // the interleaved stereo the buffer expects.
        fluid_synth_write_s16(m_synth.get(), int(dmSynth::kSectionFrames), m_scratch.data(), 0, 2, m_scratch.data(), 1,
                              2);
        dsLockRegion region;
        if (dsFailed(m_buffer->lock(section * kSectionBytes, kSectionBytes, region, 0)))
            return;
        const auto* from = reinterpret_cast<const std::uint8_t*>(m_scratch.data());
        // A lock may hand back the range in two parts when it wraps round the buffer's end; the
        // second part continues where the first stopped, and neither copy goes past one section.
        const std::uint32_t first = std::min(region.firstBytes, kSectionBytes);
        std::memcpy(region.first, from, first);
        if (region.second)
            std::memcpy(region.second, from + first, std::min(region.secondBytes, kSectionBytes - first));
        m_buffer->unlock(region);
    }

    void run()
    {
        for (;;)
        {
            m_event->wait();
            if (m_stopping)
                return;
            std::uint32_t play = 0;
            std::uint32_t write = 0;
            if (dsFailed(m_buffer->getCurrentPosition(play, write)))
                continue;
            // If play is 2.5 sections in, section 2 is playing. The min keeps the index valid for
            // a position at the very end of the buffer.
            const std::uint32_t playing = std::min(play / kSectionBytes, dmSynth::kSections - 1);
            std::lock_guard lock(m_mutex);
            // Refills from the oldest section up to, but not including, the one playing. When play
            // enters section 1, section 0 is rendered; if the thread woke late with play already
            // in section 3, sections 0, 1 and 2 are rendered in turn.
            while (m_writeSection != playing && !m_ended)
            {
                renderSection(m_writeSection);
                m_writeSection = (m_writeSection + 1) % dmSynth::kSections;
            }
            if (m_ended)
            {
                // The thread does not leave here but waits on the event again, until stop()
                // signals and joins it.
                m_buffer->stop();
                m_ended = false;
            }
        }
    }

    std::mutex m_mutex; // the synthesiser, the player and the notifications
    Settings m_settings;
    Synth m_synth;
    // Declared after the synthesiser and the settings, so it is destroyed before them.
    Player m_player;
    Bytes m_midi;
    std::string m_bankName;                // a SoundFont bank's, from memory
    SharedBankFile m_bankFile;             // a DLS bank's
    // FLUID_FAILED also stands for no bank loaded, and dropBank() then skips the unload.
    int m_bankId = FLUID_FAILED;
    std::int32_t m_repeats = 0; // -1: without end
    std::int32_t m_tail = -1;   // sections left to render after the end
    bool m_ended = false;
    float m_tempo = 1.0f;
    bool m_notify = false;
    std::deque<dmNotification> m_notifications;

    std::unique_ptr<dsDevice> m_device;
    std::unique_ptr<dsBuffer> m_buffer;
    std::shared_ptr<dsEvent> m_event;
    std::int32_t m_volume = kDsVolumeMax;
    std::vector<std::int16_t> m_scratch;
    std::uint32_t m_writeSection = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};
} // namespace

namespace dmSynth
{
std::string generalMidiPath()
{
    // A path from the environment is returned as it is, without trying to open it; the fixed list
    // gives the first file that opens. Empty means that none did.
    if (const char* chosen = std::getenv("KORLAN_SOUNDFONT"); chosen && *chosen)
        return chosen;
    for (const char* path : kSoundFonts)
        if (std::FILE* file = std::fopen(path, "rb"))
        {
            std::fclose(file);
            return path;
        }
    return {};
}

bool create(FileReader reader, std::unique_ptr<dmLoader>& loader, std::unique_ptr<dmPerformance>& performance)
{
    loader = std::make_unique<Loader>(std::move(reader));
    // No synthesiser or sound device is made yet: the first download() starts the one and the
    // first playPrimary() opens the other, so a failure of either shows up there.
    performance = std::make_unique<Performance>();
    return true;
}
} // namespace dmSynth

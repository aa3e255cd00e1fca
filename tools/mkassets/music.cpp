// The music: a four-channel ProTracker module built from assets/music/*.score.
#include "music.h"

#include "synth.h"
#include "textfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numbers>
#include <stdexcept>

namespace {

// Turns a text score into the bytes of a four-channel module. read_score gathers the directives
// into a Score and synthesizes each instrument's samples as its line is read. write_module then
// has render_phrase expand each phrase into 64 cells, with ChannelState carrying the held note
// from row to row. set_song_speed must come after that, because it takes effect slots the phrases
// left free. The put_ functions append headers, cells and samples to one byte buffer, which goes
// to disk at the end. Errors in the score are thrown as exceptions.
constexpr int kChannels = 4;
constexpr int kRows = 64;
// Divided by twice a period, this gives the playback rate in samples per second: period 428 plays
// at about 8287 Hz.
constexpr double kPalClock = 7093789.2;

// Amiga periods of the three octaves C-1 .. B-3.
constexpr int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                              428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                              214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// One sample of the module and how notes are played with it.
struct Instrument {
    std::string name;
    // Position in Score::instruments plus one, because sample 0 in a cell means no instrument.
    int number = 0; // 1..31
    bool drum = false;
    // Samples in one wave cycle; period_of relies on it being a power of two.
    int cycle = 32;
    int volume = 64;
    // Volume lost per tick while a note is held; the limit of 15 lets it fit the low half of the
    // slide parameter.
    int fade = 0;
    int play = 12; // drums: tracker note index 0..35
    std::vector<int8_t> data;
};

// One note slot of a pattern: 0 means empty everywhere.
struct Cell {
    int sample = 0;
    // Negative when no note starts. Index 0 is the real note C-1, so zero can't mark an empty slot
    // here.
    int period = -1; // index into kPeriods
    int effect = 0;
    int param = 0;
};

using Track = std::vector<Cell>;

// Everything the score defines.
struct Score {
    std::string title;
    int speed = 6;
    int tempo = 125;
    // ChannelState points into this vector, so it must not grow while phrases are rendered.
    std::vector<Instrument> instruments;
    std::map<std::string, std::vector<std::string>> phrases; // name -> tokens
    std::map<int, std::vector<std::string>> patterns;        // number -> phrase names
    std::vector<int> order;
};

// Parses a note name such as C4, F#4, Bb3 or C-2 into octave * 12 + semitone, or -1.
int parse_pitch(const std::string &name)
{
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
    // Note letters are upper case, so a lower-case b can stand for a flat without being confused
    // with the note B.
    if (name.empty() || !base.count(name[0])) return -1;
    int semitone = base.at(name[0]);
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        semitone++, i++;
    else if (i < name.size() && name[i] == 'b')
        semitone--, i++;
    else if (i < name.size() && name[i] == '-')
        i++;
    // Exactly one octave digit must remain. F#4 gives 4 * 12 + 6 = 54, Bb3 gives 46 and C-2 gives
    // 24.
    if (i + 1 != name.size() || !std::isdigit(uint8_t(name[i]))) return -1;
    return (name[i] - '0') * 12 + semitone;
}

// Reads one KEY=VALUE word of an instrument line.
void set_instrument_key(const SourceFile &file, int line, Instrument &ins,
                        std::map<std::string, double> &synth, std::string &wave,
                        const std::string &word)
{
    size_t eq = word.find('=');
    if (eq == std::string::npos) source_error(file, line, "expected KEY=VALUE, got " + word);
    std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "wave")
        wave = value;
    else if (key == "play") {
        int pitch = parse_pitch(value);
        // C-1 is pitch 12 and B-3 is pitch 47, so subtracting 12 gives the 0..35 range of
        // kPeriods. C-3 becomes index 24, period 214.
        if (pitch < 12 || pitch >= 48) source_error(file, line, "play= must be C-1 .. B-3");
        ins.play = pitch - 12;
    } else if (key == "cycle")
        ins.cycle = parse_int(file, line, value);
    else if (key == "volume")
        ins.volume = std::clamp(parse_int(file, line, value), 0, 64);
    else if (key == "fade")
        ins.fade = std::clamp(parse_int(file, line, value), 0, 15);
    else
        synth[key] = parse_real(file, line, value);
}

// Makes a drum hit: a falling sine mixed with noise under a decaying envelope.
std::vector<int8_t> make_hit(const Instrument &ins, std::map<std::string, double> &p)
{
    // The hit is generated at the rate its play note will use, so lengths in seconds and
    // frequencies in Hz come out right. Another play note therefore changes the sample data too.
    double rate = kPalClock / (2.0 * kPeriods[ins.play]);
    // Clearing the lowest bit keeps the count even, since the module stores sample lengths in
    // two-byte words. At play=C-2, length=0.1 gives 828 samples.
    int count = int(p["length"] * rate) & ~1;
    double f0 = p.count("f0") ? p["f0"] : 150, f1 = p.count("f1") ? p["f1"] : 50;
    double decay = p.count("decay") ? p["decay"] : 0.05;
    Noise noise;
    std::vector<int8_t> data;
    double phase = 0, last = 0;
    for (int i = 0; i < count; i++) {
        double t = i / rate;
        // The sweep falls by equal ratios, not equal steps: from 150 to 50 Hz it passes about 87
        // Hz halfway. Adding up the phase keeps the sine continuous while the frequency changes.
        double freq = f0 * std::pow(f1 / f0, double(i) / count);
        phase += freq / rate;
        double n = noise.next();
        // Taking the difference from the previous noise value weakens the low frequencies and
        // leaves a brighter hiss.
        double hiss = p["bright"] > 0 ? (n - last) * 0.5 : n;
        last = n;
        // Indexing the map yields 0 for a missing key, so tone and noise each stay silent unless
        // the score sets them.
        double v = p["tone"] * std::sin(2 * std::numbers::pi * phase) + p["noise"] * hiss;
        // Besides the decay, the last 16 samples ramp down to 1/16, which avoids a click where the
        // hit ends.
        v *= std::exp(-t / decay) * std::min(1.0, (count - i) / 16.0);
        data.push_back(int8_t(std::lround(std::clamp(v, -1.0, 1.0) * 120)));
    }
    return data;
}

// Makes one looped cycle of a periodic wave.
std::vector<int8_t> make_cycle(const Instrument &ins, Wave wave, std::map<std::string, double> &p)
{
    double duty = p.count("duty") ? p["duty"] : 0.5;
    double level = p.count("level") ? p["level"] : 0.8;
    std::vector<int8_t> data;
    for (int i = 0; i < ins.cycle; i++)
        data.push_back(
            int8_t(std::lround(wave_value(wave, (i + 0.5) / ins.cycle, duty) * level * 127)));
    return data;
}

// Handles an "instrument NAME KEY=VALUE ..." line.
Instrument read_instrument(const SourceFile &file, int line, const std::vector<std::string> &words,
                           int number)
{
    if (words.size() < 3) source_error(file, line, "expected: instrument NAME KEY=VALUE ...");
    if (number > 31) source_error(file, line, "a module holds at most 31 instruments");
    Instrument ins;
    ins.name = words[1];
    ins.number = number;
    std::map<std::string, double> synth;
    std::string wave_name;
    // All keys are read before any sound is made, so their order on the line doesn't matter.
    for (size_t i = 2; i < words.size(); i++)
        set_instrument_key(file, line, ins, synth, wave_name, words[i]);
    Wave wave;
    if (wave_name == "hit") {
        ins.drum = true;
        if (synth["length"] <= 0) source_error(file, line, "a hit needs length=");
        ins.data = make_hit(ins, synth);
    } else if (wave_from_name(wave_name, wave) && wave != Wave::Noise) {
        // Powers of two make cycle lengths differ by whole octaves, which period_of turns into a
        // shift of 12 notes each.
        if (ins.cycle != 16 && ins.cycle != 32 && ins.cycle != 64 && ins.cycle != 128)
            source_error(file, line, "cycle= must be 16, 32, 64 or 128");
        ins.data = make_cycle(ins, wave, synth);
    } else {
        source_error(file, line, "unknown wave " + wave_name);
    }
    return ins;
}

// Expands [ ... ]xN groups, which may nest, into a flat token list.
std::vector<std::string> expand_groups(const std::vector<std::string> &tokens, size_t &i,
                                       const std::string &phrase)
{
    std::vector<std::string> out;
    while (i < tokens.size()) {
        const std::string &t = tokens[i++];
        if (t == "[") {
            // The index is shared by reference, so the inner call leaves it just past the group's
            // closing token, which is then read at i - 1.
            std::vector<std::string> inner = expand_groups(tokens, i, phrase);
            const std::string &close = tokens[i - 1];
            // A plain ] counts as once and ]x3 as three times. For example, [ C4 [ - ]x2 ]x2
            // becomes C4 - - C4 - -.
            int times = close.size() > 2 ? std::stoi(close.substr(2)) : 1;
            for (int k = 0; k < times; k++) out.insert(out.end(), inner.begin(), inner.end());
        } else if (t.rfind("]", 0) == 0) {
            if (t.size() > 2 && t[1] != 'x')
                throw std::runtime_error(phrase + ": bad group end " + t);
            return out;
        } else {
            out.push_back(t);
        }
    }
    return out;
}

// A token split into its name and its :rows, ~arpeggio and !volume parts.
struct Token {
    std::string name;
    // Without a :N part a token fills one row; the -1 in the two fields below means the part was
    // not given.
    int rows = 1;
    int arp = -1;
    int volume = -1;
};

// Splits one token such as C4~47!40:2 into its parts.
Token split_token(const std::string &text)
{
    Token token;
    // Each marker's part runs up to the next marker, so the parts may come in any order.
    // C4~47!40:2 gives name C4, arp 0x47, volume 40 and rows 2.
    size_t end = text.find_first_of(":~!");
    token.name = text.substr(0, end);
    while (end != std::string::npos) {
        size_t next = text.find_first_of(":~!", end + 1);
        std::string part =
            text.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
        if (text[end] == ':')
            token.rows = std::stoi(part);
        else if (text[end] == '~')
            token.arp = std::stoi(part, nullptr, 16);
        else
            token.volume = std::stoi(part);
        end = next;
    }
    return token;
}

// What a channel is doing while a phrase is turned into rows.
struct ChannelState {
    const Instrument *ins = nullptr;
    bool sounding = false;
    int arp = 0;
    // Estimate of the player's current volume, kept so that hold_row knows when to stop sliding.
    int volume = 0;
};

// Fills the effect of a row where no new note starts: the held chord or the fade.
void hold_row(Cell &cell, ChannelState &ch, int speed)
{
    if (!ch.sounding) return;
    // An arpeggio lasts for its own row, so it is repeated on each held row. It takes the cell's
    // one effect slot, so such a note doesn't fade.
    if (ch.arp > 0) {
        cell.effect = 0;
        cell.param = ch.arp;
    } else if (ch.ins && ch.ins->fade > 0 && ch.volume > 0) {
        cell.effect = 0xA;
        cell.param = ch.ins->fade;
        // The slide acts on every tick of a row but the first. At speed 6, fade 2 takes 10 per
        // row, so a note starting at 64 gets seven slide rows.
        ch.volume -= ch.ins->fade * (speed - 1);
    }
}

// Starts a note or drum hit in the cell.
void start_note(Cell &cell, ChannelState &ch, const Instrument &ins, int period, const Token &token)
{
    cell.sample = ins.number;
    cell.period = period;
    // The state set here steers the hold_row calls for the rows that follow.
    ch.sounding = true;
    ch.arp = token.arp > 0 ? token.arp : 0;
    ch.volume = token.volume >= 0 ? token.volume : ins.volume;
    if (token.arp > 0) {
        cell.effect = 0;
        cell.param = token.arp;
    }
    if (token.volume >= 0) {
        // A cell has one effect slot, and the volume would overwrite the chord.
        if (token.arp > 0) throw std::runtime_error("a note takes ~ or !, not both");
        cell.effect = 0xC;
        cell.param = std::clamp(token.volume, 0, 64);
    }
}

// Looks up an instrument by name, or returns null.
const Instrument *find_instrument(const Score &score, const std::string &name)
{
    for (const Instrument &ins : score.instruments)
        if (ins.name == name) return &ins;
    return nullptr;
}

// Turns the period index of a written pitch for an instrument, or throws if out of range.
int period_of(const Instrument &ins, int pitch, const std::string &token)
{
    // Doubling the cycle halves the pitch heard at a given period, so the index rises by an octave
    // to make up for it. C4 is pitch 48: with cycle 32 the shift is 2 and the index 12 (period
    // 428), with cycle 64 the index is 24 (period 214). Both sound at about 259 Hz.
    int shift = 2 - int(std::lround(std::log2(ins.cycle / 32.0)));
    int index = pitch - 12 * shift - 12;
    // The writable range moves with the cycle: C3..B5 for 32, C4..B6 for 16, C1..B3 for 128.
    if (index < 0 || index >= 36)
        throw std::runtime_error(token + " is out of the range of instrument " + ins.name);
    return index;
}

// Turns a phrase into exactly 64 rows of one channel.
Track render_phrase(const Score &score, const std::string &name)
{
    auto found = score.phrases.find(name);
    if (found == score.phrases.end()) throw std::runtime_error("no phrase " + name);
    size_t pos = 0;
    std::vector<std::string> tokens = expand_groups(found->second, pos, name);
    Track track;
    // State starts fresh for each phrase, so every phrase has to name its own instrument before
    // its first melodic note.
    ChannelState ch;
    for (const std::string &text : tokens) {
        Token token = split_token(text);
        if (token.name.starts_with("@")) {
            ch.ins = find_instrument(score, token.name.substr(1));
            if (!ch.ins) throw std::runtime_error(name + ": no instrument " + token.name);
            // An instrument change takes up no row.
            continue;
        }
        size_t first = track.size();
        // The new cells start empty; the first is filled according to the token, the others by
        // hold_row.
        track.resize(first + size_t(std::max(token.rows, 1)));
        const Instrument *drum = find_instrument(score, token.name);
        int pitch = parse_pitch(token.name);
        if (token.name == "^") {
            // Effect C sets the volume, and the parameter left at 0 silences the channel.
            track[first].effect = 0xC;
            // Drum names are tested before pitches, so a drum that is named like a note wins.
            ch.sounding = false;
        } else if (drum && drum->drum) {
            start_note(track[first], ch, *drum, drum->play, token);
            // A hit rings out by itself, so the rows after it stay empty. The melodic instrument
            // in ch.ins is kept for later notes.
            ch.sounding = false;
        } else if (pitch >= 0) {
            if (!ch.ins || ch.ins->drum)
                throw std::runtime_error(name + ": no melodic instrument before " + text);
            start_note(track[first], ch, *ch.ins, period_of(*ch.ins, pitch, name + ": " + text),
                       token);
        } else if (token.name == "-") {
            hold_row(track[first], ch, score.speed);
        } else {
            throw std::runtime_error(name + ": cannot read " + text);
        }
        for (size_t r = first + 1; r < track.size(); r++) hold_row(track[r], ch, score.speed);
    }
    // A 16-row phrase is copied four times; 48 rows are refused because the copies would not end
    // on row 64. The copies repeat the finished cells, without carrying over a note held at the
    // end.
    if (track.empty() || kRows % track.size() != 0)
        throw std::runtime_error(name + " is " + std::to_string(track.size()) +
                                 " rows, which does not divide 64");
    Track full;
    while (full.size() < kRows) full.insert(full.end(), track.begin(), track.end());
    return full;
}

// Reads every directive of the score.
Score read_score(const std::string &path)
{
    SourceFile file = read_source(path);
    Score score;
    // Name of the phrase still open for continuation lines; empty when there is none.
    std::string phrase;
    for (const SourceLine &line : file.lines) {
        std::vector<std::string> words = split_words(line.text);
        if (words.empty()) continue;
        const std::string &what = words[0];
        std::vector<std::string> rest(words.begin() + 1, words.end());
        if (what == "title") {
            // Skips the word and the one separator after it, keeping spaces inside the title.
            score.title = line.text.substr(line.text.find("title") + 6);
            phrase.clear();
        } else if (what == "speed" && rest.size() == 1)
            score.speed = parse_int(file, line.number, rest[0]);
        else if (what == "tempo" && rest.size() == 1)
            score.tempo = parse_int(file, line.number, rest[0]);
        else if (what == "instrument") {
            // Numbers follow the order of the instrument lines, which is also the order of the
            // headers and sample data.
            score.instruments.push_back(
                read_instrument(file, line.number, words, int(score.instruments.size()) + 1));
            phrase.clear();
        } else if (what == "phrase" && !rest.empty()) {
            phrase = rest[0];
            score.phrases[phrase].assign(rest.begin() + 1, rest.end());
        } else if (what == "pattern" && rest.size() == 1 + kChannels) {
            score.patterns[parse_int(file, line.number, rest[0])].assign(rest.begin() + 1,
                                                                         rest.end());
            phrase.clear();
        } else if (what == "order") {
            for (const std::string &w : rest)
                score.order.push_back(parse_int(file, line.number, w));
            phrase.clear();
        } else if (!phrase.empty()) {
            score.phrases[phrase].insert(score.phrases[phrase].end(), words.begin(), words.end());
        } else {
            source_error(file, line.number, "cannot read this line");
        }
    }
    return score;
}

// Appends a big-endian 16-bit value.
void put_be16(std::vector<uint8_t> &out, int value)
{
    out.push_back(uint8_t((value >> 8) & 0xff));
    out.push_back(uint8_t(value & 0xff));
}

// Appends text padded with zeros to size bytes.
void put_text(std::vector<uint8_t> &out, const std::string &text, size_t size)
{
    // Longer text is cut at size, so the fields after it keep their place.
    for (size_t i = 0; i < size; i++) out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

// Appends the 31 sample headers.
void put_sample_headers(std::vector<uint8_t> &out, const Score &score)
{
    // The format has 31 fixed slots of 30 bytes, so unused ones are written too.
    for (int s = 0; s < 31; s++) {
        if (s >= int(score.instruments.size())) {
            put_text(out, "", 22);
            put_be16(out, 0);
            out.push_back(0);
            out.push_back(0);
            put_be16(out, 0);
            put_be16(out, 1);
            continue;
        }
        const Instrument &ins = score.instruments[size_t(s)];
        put_text(out, ins.name, 22);
        // Lengths are in two-byte words: a 32-sample cycle is stored as 16.
        put_be16(out, int(ins.data.size() / 2));
        out.push_back(0);
        out.push_back(uint8_t(ins.volume));
        put_be16(out, 0);
        // A loop length of one word means no loop, so a drum plays once; a melodic cycle loops
        // over its whole length.
        put_be16(out, ins.drum ? 1 : int(ins.data.size() / 2));
    }
}

// Appends one pattern cell in the four-byte ProTracker layout.
void put_cell(std::vector<uint8_t> &out, const Cell &cell)
{
    int period = cell.period >= 0 ? kPeriods[cell.period] : 0;
    // The sample number is split over two bytes. Sample 18, period 428, effect C and parameter 40
    // give 11 AC 2C 28 in hexadecimal.
    out.push_back(uint8_t((cell.sample & 0xf0) | (period >> 8)));
    out.push_back(uint8_t(period & 0xff));
    out.push_back(uint8_t(((cell.sample & 0x0f) << 4) | cell.effect));
    out.push_back(uint8_t(cell.param));
}

// Puts the speed and tempo into free effect slots of the first row the song plays.
void set_song_speed(std::vector<std::vector<Track>> &patterns, const Score &score)
{
    std::vector<std::pair<int, int>> wanted;
    // Players start at speed 6 and tempo 125, so those values need no effect. Both settings use
    // effect F, which takes values below 32 as speed and higher ones as tempo.
    if (score.speed != 6) wanted.push_back({0xF, score.speed});
    if (score.tempo != 125) wanted.push_back({0xF, score.tempo});
    std::vector<Track> &first = patterns[size_t(score.order[0])];
    for (Track &track : first) {
        if (wanted.empty()) break;
        // Effect 0 with a parameter is an arpeggio, so a slot is free when both are 0.
        if (track[0].effect != 0 || track[0].param != 0) continue;
        track[0].effect = wanted.back().first;
        track[0].param = wanted.back().second;
        wanted.pop_back();
    }
    if (!wanted.empty())
        throw std::runtime_error("no free effect on the first row for speed and tempo");
}

} // namespace

// Reads the score and writes the module to out_path.
void write_module(const std::string &score_path, const std::string &out_path)
{
    Score score = read_score(score_path);
    if (score.order.empty() || score.order.size() > 128)
        throw std::runtime_error("the order needs 1..128 entries");
    int count = int(score.patterns.size());
    std::vector<std::vector<Track>> patterns;
    for (int p = 0; p < count; p++) {
        // With count distinct numbers, finding each of 0..count-1 proves there are no gaps, so a
        // number can serve as the index into the vector.
        if (!score.patterns.count(p))
            throw std::runtime_error("patterns must be numbered 0.." + std::to_string(count - 1));
        std::vector<Track> tracks;
        for (const std::string &name : score.patterns[p])
            tracks.push_back(name == "-" ? Track(kRows) : render_phrase(score, name));
        patterns.push_back(tracks);
    }
    // This check must come before set_song_speed, which indexes the patterns with the first order
    // entry.
    for (int p : score.order)
        if (p < 0 || p >= count) throw std::runtime_error("the order names a missing pattern");
    set_song_speed(patterns, score);

    std::vector<uint8_t> out;
    put_text(out, score.title, 20);
    put_sample_headers(out, score);
    out.push_back(uint8_t(score.order.size()));
    out.push_back(0); // restart from the first order entry
    for (int i = 0; i < 128; i++)
        out.push_back(i < int(score.order.size()) ? uint8_t(score.order[size_t(i)]) : 0);
    out.insert(out.end(), {'M', '.', 'K', '.'});
    // Cells are stored row by row with the four channels side by side, 1024 bytes per pattern.
    for (const std::vector<Track> &tracks : patterns)
        for (int row = 0; row < kRows; row++)
            for (int c = 0; c < kChannels; c++) put_cell(out, tracks[size_t(c)][size_t(row)]);
    // Sample data follows the last pattern without separators; a player finds each sample by
    // adding up the header lengths.
    for (const Instrument &ins : score.instruments)
        for (int8_t v : ins.data) out.push_back(uint8_t(v));

    // The file is opened once the whole module is built, so an error in the score leaves an
    // existing file untouched.
    std::ofstream file(out_path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
    if (!file) throw std::runtime_error("cannot write " + out_path);
}

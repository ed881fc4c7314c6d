#include "data/files/settings_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <exception>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/line_fields.h"
#include "data/files/read_files.h"
#include "data/host/message_service.h"
#include "data/host/record_text.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// The value as atoi reads it (leading white space, optional sign, digits), kept within int.
int AtoiValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

// The lines of a text: a line feed, or a carriage return and a line feed, end a line and are
// dropped; a last line without a line feed is kept whole.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        std::size_t end = lf;
        if (end > start && bytes[end - 1] == '\r') --end;
        lines.push_back(bytes.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

// The UTF-8 byte-order mark that an editor (on Linux or Windows) may save at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a settings file, a byte-order mark at its start passed over: the first line is the
// file's first key or section all the same. marked tells whether it had one, which its rewrite keeps.
std::vector<std::string> SettingsLines(const std::string& bytes, bool* marked = nullptr) {
    const bool mark = bytes.starts_with(kByteOrderMark);
    if (marked) *marked = mark;
    return SplitLines(mark ? bytes.substr(kByteOrderMark.size()) : bytes);
}

std::string TrimRight(std::string text, std::string_view bytes) {
    std::size_t end = text.find_last_not_of(bytes);
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::string TrimBoth(std::string_view text) {
    const char* ws = " \t\r";
    std::size_t first = text.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(ws);
    return std::string(text.substr(first, last - first + 1));
}

// Writes lines (each ended by CR LF, after a byte-order mark when marked) through the .$$$ file and
// commits them over the main file; the .BAK that the commit leaves is then deleted. False when
// nothing was changed.
bool CommitLines(const std::vector<std::string>& lines, const fs::path& mainPath, const fs::path& bakPath,
                 const fs::path& tmpPath, bool marked = false) {
    RemoveFolderFile(tmpPath);
    TextFileWriter out;
    if (!out.Open(tmpPath)) return false;
    if (marked && !out.WriteRaw(kByteOrderMark)) {
        out.Discard();
        return false;
    }
    for (const auto& line : lines) {
        if (!out.WriteLine(line)) {
            out.Discard();
            return false;
        }
    }
    if (CommitTempFile(out, mainPath, bakPath, tmpPath) != 0) return false;
    RemoveFolderFile(bakPath);
    return true;
}

bool CurrentFolder(fs::path& folder) {
    std::error_code ec;
    folder = fs::current_path(ec);
    return !ec && !folder.empty();
}

// --- klmdefs8.env -----------------------------------------------------------------------------

enum class Key {
    Path, FontName, FontSize, Update, Mode, PrintFont, PrintSize, PrintColor, SubjectNameLen, Sex,
    DispFontMode, FontNameChg, FontSizeChg, Sequential, Wizard
};

struct KeyEntry {
    const char* text;
    Key key;
    bool written;       // replaced by the current value when the file is rewritten
    const char* shown;  // what the user knows the setting by (環境設定, 拡大, the wizard)
};

// In the order in which a line is matched.
constexpr KeyEntry kKeys[] = {
    {"[PATH]=", Key::Path, true, "データフォルダー"},
    {"[FONTNAME]=", Key::FontName, false, ""},
    {"[FONTSIZE]=", Key::FontSize, false, ""},
    {"[UPDATE]=", Key::Update, false, ""},
    {"[MODE]=", Key::Mode, false, ""},
    {"[PFONT]=", Key::PrintFont, true, "印刷のﾌｫﾝﾄ名"},
    {"[PSIZE]=", Key::PrintSize, true, "印刷のｻｲｽﾞ"},
    {"[PCOLOR]=", Key::PrintColor, true, "時間割の印刷色"},
    {"[SLEN]=", Key::SubjectNameLen, true, "科目名称の表示長さ"},
    {"[SEX]=", Key::Sex, true, "生徒情報の性別"},
    {"[DISPFONTMODE]=", Key::DispFontMode, true, "表示の文字のﾌｫﾝﾄ"},
    {"[FONTNAMECHG]=", Key::FontNameChg, true, "表示の文字のﾌｫﾝﾄ"},
    {"[FONTSIZECHG]=", Key::FontSizeChg, true, "表示の文字のﾌｫﾝﾄ"},
    {"[SEQENTIAL]=", Key::Sequential, true, "ウィザードの続き"},
    {"[WIZARD]=", Key::Wizard, true, "起動時のウィザード"},
};

const KeyEntry* MatchKey(std::string_view line) {
    for (const auto& k : kKeys)
        if (StartsWithIgnoringCase(line, k.text)) return &k;
    return nullptr;
}

// The format type named by the third character of a "[MODE]=" value; 0 for any other character.
int FormatTypeOfModeChar(char c) {
    switch (c) {
    case '4': return 4;
    case '5': return 5;
    case '8': return 8;
    case 'C': return 12;
    case 'E': return 14;
    case 'F': return 15;
    case 'G': return 16;
    default: return 0;
    }
}

int* IntGlobal(Key key) {
    auto& s = g_settings;
    switch (key) {
    case Key::FontSize: return &s.g_dispFontSize;
    case Key::PrintFont: return &s.g_printFont;
    case Key::PrintSize: return &s.g_printSizeIndex;
    case Key::PrintColor: return &s.g_printColor;
    case Key::SubjectNameLen: return &s.g_subjectNameLen;
    case Key::Sex: return &s.g_defaultSex;
    case Key::DispFontMode: return &s.g_dispFontMode;
    case Key::FontSizeChg: return &s.g_changedFontSize;
    case Key::Sequential: return &s.g_wizardResumeStep;
    case Key::Wizard: return &s.g_wizardAtStart;
    default: return nullptr;
    }
}

// A font name ends at the line's carriage return or at a NUL byte: a name cut after one would keep
// a line-end byte, or end in half a character, and the rewritten file could not give it back.
std::string FontNameValue(const std::string& value) {
    return value.substr(0, value.find_first_of(std::string_view("\r\0", 2)));
}

// The folder of a "[PATH]=" line: a stray carriage return or blank after it is never part of it.
fs::path PathValue(const std::string& value) { return fs::path(TrimRight(value, " \r")); }

// The save switch of an "[UPDATE]=" line: TRUE writes on close, FALSE on save, anything else
// (-99) switches writing off.
int UpdateValue(const std::string& value) {
    if (StartsWithIgnoringCase(value, "TRUE")) return kUpdateOnClose;
    if (StartsWithIgnoringCase(value, "FALSE")) return kUpdateOnSave;
    return kUpdateOff;
}

void StoreValue(Key key, const std::string& value) {
    auto& s = g_settings;
    switch (key) {
    case Key::Path: {
        const fs::path folder = PathValue(value);
        s.g_dataFolder = folder;
        s.g_fileFolder = folder;
        s.g_timetableFolder = folder;
        return;
    }
    case Key::FontName:
        SetFontName(s.g_dispFontName, FontNameValue(value));
        return;
    case Key::FontNameChg:
        SetFontName(s.g_changedFontName, FontNameValue(value));
        return;
    case Key::Update:
        s.g_updateSetting = UpdateValue(value);
        return;
    case Key::Mode:
        if (value.size() >= 3) {
            int type = FormatTypeOfModeChar(value[2]);
            if (type != 0) s.g_fileFormatType = type;
        }
        return;
    default:
        if (int* target = IntGlobal(key)) *target = AtoiValue(value);
        return;
    }
}

std::string CurrentValue(Key key) {
    auto& s = g_settings;
    switch (key) {
    case Key::Path: return s.g_dataFolder.string();
    case Key::FontNameChg: return FontNameText(s.g_changedFontName);
    default: {
        int* value = IntGlobal(key);
        return value ? std::to_string(*value) : std::string();
    }
    }
}

// A value of a line of a written key as CurrentValue gives it once StoreValue has read the line.
std::string ValueOfLine(Key key, const std::string& value) {
    switch (key) {
    case Key::Path: return PathValue(value).string();
    case Key::FontNameChg: {
        char field[kFontNameSize];
        SetFontName(field, FontNameValue(value));
        return FontNameText(field);
    }
    default: return std::to_string(AtoiValue(value));
    }
}

// What this program last read or wrote of each settings file's written keys (by the file's whole
// path): a key whose value in memory differs from it is changed here; any other keeps the file's
// value at a rewrite, so that another program's change of it stays.
using SeenValues = std::map<Key, std::string>;
std::map<std::string, SeenValues>& SeenSettings() {
    static std::map<std::string, SeenValues> seen;
    return seen;
}
StateResetter seenSettingsResetter([] { SeenSettings().clear(); });

std::string SettingsKeyOf(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

// The values in memory of the written keys, as this program now holds the file's.
SeenValues ValuesInMemory() {
    SeenValues values;
    for (const auto& k : kKeys)
        if (k.written) values[k.key] = CurrentValue(k.key);
    return values;
}

// --- Kelmor.ini -------------------------------------------------------------------------------

// "[name]" with blanks allowed around it: the section name, else nothing.
bool SectionName(std::string_view line, std::string& name) {
    std::string trimmed = TrimBoth(line);
    if (trimmed.size() < 2 || trimmed.front() != '[') return false;
    std::size_t close = trimmed.find(']');
    if (close == std::string::npos) return false;
    name = TrimBoth(std::string_view(trimmed).substr(1, close - 1));
    return true;
}

// "key=value": the trimmed key and value; false for lines without "=" or with an empty key.
bool KeyValue(std::string_view line, std::string& key, std::string& value) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = TrimBoth(line.substr(0, eq));
    if (key.empty() || key.front() == ';') return false;
    value = TrimBoth(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// Line index of key inside the section, or -1; sectionEnd gets the index after the section's last
// non-blank line (-1 when the section is missing).
int FindIniKey(const std::vector<std::string>& lines, const std::string& key, int& sectionEnd) {
    sectionEnd = -1;
    bool inside = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        std::string name;
        if (SectionName(lines[std::size_t(i)], name)) {
            if (inside) return -1;
            inside = EqualIgnoringCase(name, kIniSection);
            if (inside) sectionEnd = i + 1;
            continue;
        }
        if (!inside) continue;
        if (!TrimBoth(lines[std::size_t(i)]).empty()) sectionEnd = i + 1;
        std::string k, v;
        if (KeyValue(lines[std::size_t(i)], k, v) && EqualIgnoringCase(k, key)) return i;
    }
    return -1;
}

bool OneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

std::string FontNameText(const char* field) {
    std::size_t n = 0;
    while (n < std::size_t(kFontNameSize) && field[n] != '\0') ++n;
    // A blank taken off the end may have stood as the second byte of a character; the first byte
    // left alone would be cut again, to a blank, when the name is read back.
    for (;;) {
        while (n > 0 && field[n - 1] == ' ') --n;
        if (n == 0 || CheckSjisBoundary(field, int(n - 1)) != 1) break;
        --n;
    }
    return std::string(field, n);
}

void SetFontName(char* field, const std::string& name) {
    std::memset(field, 0, std::size_t(kFontNameSize));
    int n = name.size() < std::size_t(kFontNameSize) ? int(name.size()) : kFontNameSize;
    CopySjisText(field, name.data(), n);
}

int ReadSettingsFile(const fs::path& path) {
    try {
        fs::path file = ResolveExistingPath(path);
        fs::path bak = file;
        bak.replace_extension(".BAK");
        RestoreMissingFromBackup(file, ResolveExistingPath(bak));
        std::string bytes;
        if (!ReadWholeFile(file, bytes)) return 0;
        for (const auto& line : SettingsLines(bytes)) {
            const KeyEntry* k = MatchKey(line);
            if (k) StoreValue(k->key, line.substr(std::strlen(k->text)));
        }
        NoteFileLoaded(file, bytes);
        SeenSettings()[SettingsKeyOf(file)] = ValuesInMemory();
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

namespace {
// The bytes of the settings file, or of its backup when the file is missing beside it (a write cut
// between its two renames), without writing anything. False when neither can be read.
bool ReadSettingsBytes(const fs::path& path, std::string& bytes) {
    const fs::path file = ResolveExistingPath(path);
    fs::path bak = file;
    bak.replace_extension(".BAK");
    return ReadWholeFile(file, bytes) || (!FileExists(file) && ReadWholeFile(ResolveExistingPath(bak), bytes));
}
}  // namespace

bool ReadSettingsDataFolder(const fs::path& path, fs::path& folder) {
    folder.clear();
    try {
        std::string bytes;
        if (!ReadSettingsBytes(path, bytes)) return false;
        bool named = false;
        for (const auto& line : SettingsLines(bytes)) {
            const KeyEntry* k = MatchKey(line);
            if (!k || k->key != Key::Path) continue;
            folder = PathValue(line.substr(std::strlen(k->text)));
            named = true;
        }
        return named && !folder.empty();
    } catch (const std::exception&) {
        folder.clear();
        return false;
    }
}

bool ReadSettingsWritingSwitch(const fs::path& path, int& update) {
    try {
        std::string bytes;
        if (!ReadSettingsBytes(path, bytes)) return false;
        bool given = false;
        for (const auto& line : SettingsLines(bytes)) {
            const KeyEntry* k = MatchKey(line);
            if (!k || k->key != Key::Update) continue;
            update = UpdateValue(line.substr(std::strlen(k->text)));
            given = true;
        }
        return given;
    } catch (const std::exception&) {
        return false;
    }
}

int WriteSettingsFile(const std::string& baseName) {
    if (WritingSwitchedOff()) return SETTINGS_WRITING_OFF;
    fs::path folder;
    if (!CurrentFolder(folder)) return SETTINGS_NOT_WRITTEN;
    return WriteSettingsFile(baseName, folder);
}
namespace {
// What a look at the settings file without its folder's lock found: a rewrite to make under the lock.
constexpr int kSettingsToRewrite = -1;

// The rewrite of WriteSettingsFile. Without commit, a look that writes nothing: SETTINGS_WRITTEN when
// the file holds this program's settings already, else kSettingsToRewrite.
int RewriteSettingsFile(const std::string& baseName, const fs::path& folder, bool commit) {
    try {
        const fs::path env = ResolveExistingPath(folder, baseName + ".ENV");
        const fs::path bak = ResolveExistingPath(folder, baseName + ".BAK");
        const fs::path tmp = ResolveExistingPath(folder, baseName + ".$$$");
        if (!commit && !FileExists(env)) return kSettingsToRewrite;
        if (commit) RestoreMissingFromBackup(env, bak);
        std::string bytes;
        if (!FileExists(env) || !ReadWholeFile(env, bytes)) return SETTINGS_NOT_WRITTEN;
        bool marked = false;
        const std::vector<std::string> held = SettingsLines(bytes, &marked);
        std::vector<std::string> lines = held;
        // Only the keys changed here take this program's values: another program's change of any
        // other key stays as the file holds it. A key both changed is not written over: nothing is.
        const auto seenEntry = SeenSettings().find(SettingsKeyOf(env));
        const SeenValues* seen = seenEntry == SeenSettings().end() ? nullptr : &seenEntry->second;
        const SeenValues now = ValuesInMemory();
        std::vector<std::string> bothChanged;
        for (auto& line : lines) {
            const KeyEntry* k = MatchKey(line);
            if (!k || !k->written) continue;
            const std::string& value = now.at(k->key);
            if (seen) {
                const std::string& before = seen->at(k->key);
                if (value == before) continue;
                const std::string there = ValueOfLine(k->key, line.substr(std::strlen(k->text)));
                if (there != before && there != value) {
                    const std::string name = k->shown;
                    if (std::find(bothChanged.begin(), bothChanged.end(), name) == bothChanged.end()) bothChanged.push_back(name);
                    continue;
                }
            }
            line = std::string(k->text) + value;
        }
        if (!commit) return lines == held && bothChanged.empty() ? SETTINGS_WRITTEN : kSettingsToRewrite;
        if (!bothChanged.empty()) {
            // The file named with the settings changed both here and there, as the user knows them.
            std::string keys;
            for (const std::string& name : bothChanged) keys += (keys.empty() ? "" : "、") + name;
            std::string text = ChangedFilesMessage({env});
            const std::size_t closing = text.rfind('\n');
            text.insert(closing, "（" + keys + "）");
            text += "\n変更した設定は、このウィンドウを閉じるまで使います。";
            WhenFolderLockGoes([text] { ShowMessage(text, "環境設定", MB_OK | MB_ICONWARNING | MB_TASKMODAL); });
            return SETTINGS_CHANGED_ELSEWHERE;
        }
        // What the file holds now, read under the lock, is what the rewrite starts from.
        NoteFileLoaded(env, bytes);
        SeenValues& entered = SeenSettings()[SettingsKeyOf(env)];
        const auto enterWritten = [&] {
            for (const auto& [key, value] : now)
                if (!seen || value != seen->at(key)) entered[key] = value;
        };
        // Settings that are those of the file already are not written again.
        if (lines == held) {
            enterWritten();
            return SETTINGS_WRITTEN;
        }
        if (!CommitLines(lines, env, bak, tmp, marked)) return SETTINGS_NOT_WRITTEN;
        enterWritten();
        return SETTINGS_WRITTEN;
    } catch (const std::exception&) {
        return SETTINGS_NOT_WRITTEN;
    }
}
}  // namespace

int WriteSettingsFile(const std::string& baseName, const fs::path& folder) {
    if (WritingSwitchedOff()) return SETTINGS_WRITING_OFF;
    // A file that holds this program's settings already is left as it is, its folder's lock not taken.
    if (const int looked = RewriteSettingsFile(baseName, folder, false); looked != kSettingsToRewrite) return looked;
    // Read and replaced under one hold of the folder's lock: no other window's rewrite comes between.
    const FolderLock lock(folder);
    if (!lock.Held()) return SETTINGS_NOT_WRITTEN;
    return RewriteSettingsFile(baseName, folder, true);
}

namespace {
// Writes the lines as a new file of the folder; an existing file (or its .BAK) is left alone.
bool WriteNewFile(const fs::path& folder, const char* fileName, const std::vector<std::string>& lines) {
    if (WritingSwitchedOff()) return false;
    try {
        const fs::path file = ResolveExistingPath(folder, fileName);
        const std::string base = fs::path(fileName).stem().string();
        const fs::path bak = ResolveExistingPath(folder, base + ".BAK");
        if (FileExists(file) || FileExists(bak)) return false;
        return CommitLines(lines, file, bak, ResolveExistingPath(folder, base + ".$$$"));
    } catch (const std::exception&) {
        return false;
    }
}

// The school's name as the records hold it. A Company= line that a Linux editor saved in UTF-8 is
// converted into Shift-JIS, a character that Shift-JIS lacks becoming "?"; one in Shift-JIS is kept,
// also when its bytes happen to form UTF-8 that would read as characters Shift-JIS lacks only
// (half-width katakana before a double-byte character: "ﾃｽﾄ校" reads as "ýčZ"). UTF-8 that holds
// another character Shift-JIS has, or a character beyond the 16-bit range (four bytes, which
// Shift-JIS text seldom forms), is UTF-8 even when its bytes form Shift-JIS too ("𠮷野家中学校").
std::string CompanyNameOf(const std::string& value) {
    if (!IsMultiByteUtf8(value)) return value;
    std::string sjis;
    if (RecordTextOfUtf8(value, sjis)) return sjis;
    const bool withoutEncoder = sjis.empty();
    if (withoutEncoder) return value;
    const auto beyondAscii = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    const auto fourBytes = [](char c) { return static_cast<unsigned char>(c) >= 0xF0; };
    const bool readAsUtf8 = std::any_of(sjis.begin(), sjis.end(), beyondAscii) ||
                            std::any_of(value.begin(), value.end(), fourBytes);
    return readAsUtf8 || !IsSjisField(value.data(), int(value.size())) ? sjis : value;
}
}  // namespace

bool WriteDefaultSettingsFile(const fs::path& folder) {
    // "ＭＳ ゴシック", the display font of the screens.
    const std::string gothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";
    return WriteNewFile(folder, kSettingsFileName,
                        {"[PATH]=.", "[FONTNAME]=" + gothic, "[FONTSIZE]=12", "[UPDATE]=TRUE", "[MODE]=  G",
                         "[PFONT]=0", "[PSIZE]=3", "[PCOLOR]=0", "[SLEN]=8", "[SEX]=0", "[DISPFONTMODE]=0",
                         "[FONTNAMECHG]=" + gothic, "[FONTSIZECHG]=12", "[SEQENTIAL]=-1", "[WIZARD]=1"});
}

bool WriteDefaultIniFile(const fs::path& folder, int edition) {
    return WriteNewFile(folder, kIniFileName,
                        {std::string("[") + kIniSection + "]", "Company=", "Mode=1",
                         std::string(kIniEditionKey) + "=" + std::to_string(edition)});
}

int ReadIniSetting(const std::string& key, std::string& out) {
    out.clear();
    if (key.empty()) return 1;
    fs::path folder;
    if (!CurrentFolder(folder)) return 2;
    return ReadIniSetting(key, out, folder);
}

int ReadIniSetting(const std::string& key, std::string& out, const fs::path& folder) {
    out.clear();
    if (key.empty()) return 1;
    try {
        std::string bytes;
        if (!ReadWholeFile(ResolveExistingPath(folder, kIniFileName), bytes)) return 3;
        const std::vector<std::string> lines = SettingsLines(bytes);
        int sectionEnd = -1;
        int at = FindIniKey(lines, key, sectionEnd);
        if (at < 0) return 3;
        std::string k, value;
        KeyValue(lines[std::size_t(at)], k, value);
        if (value.empty()) return 3;
        out = value;
        return 0;
    } catch (const std::exception&) {
        out.clear();
        return 3;
    }
}

int WriteIniSetting(const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) return 1;
    fs::path folder;
    if (!CurrentFolder(folder)) return 2;
    return WriteIniSetting(key, value, folder);
}

int WriteIniSetting(const std::string& key, const std::string& value, const fs::path& folder) {
    if (key.empty() || value.empty()) return 1;
    if (!OneLine(key) || !OneLine(value) || key.find('=') != std::string::npos || TrimBoth(key).empty())
        return 1;
    if (WritingSwitchedOff()) return 3;
    try {
        const fs::path ini = ResolveExistingPath(folder, kIniFileName);
        fs::path base = fs::path(kIniFileName).stem();
        const fs::path bak = ResolveExistingPath(folder, base.string() + ".BAK");
        const fs::path tmp = ResolveExistingPath(folder, base.string() + ".$$$");
        RestoreMissingFromBackup(ini, bak);
        std::string bytes;
        if (FileExists(ini) && !ReadWholeFile(ini, bytes)) return 3;
        bool marked = false;
        std::vector<std::string> lines = SettingsLines(bytes, &marked);
        const std::string entry = key + "=" + value;
        int sectionEnd = -1;
        int at = FindIniKey(lines, key, sectionEnd);
        if (at >= 0) {
            lines[std::size_t(at)] = entry;
        } else if (sectionEnd >= 0) {
            lines.insert(lines.begin() + sectionEnd, entry);
        } else {
            lines.push_back(std::string("[") + kIniSection + "]");
            lines.push_back(entry);
        }
        return CommitLines(lines, ini, bak, tmp, marked) ? 0 : 3;
    } catch (const std::exception&) {
        return 3;
    }
}

void ReadIniSettings() {
    fs::path folder;
    if (!CurrentFolder(folder)) {
        g_settings.g_companyName.clear();
        g_settings.g_fileGroupMode = 0;
        return;
    }
    ReadIniSettings(folder);
}

void ReadIniSettings(const fs::path& folder) {
    std::string company, mode;
    ReadIniSetting("Company", company, folder);
    ReadIniSetting("Mode", mode, folder);
    g_settings.g_companyName = CompanyNameOf(company);
    g_settings.g_fileGroupMode = AtoiValue(mode) == 1 ? 1 : 0;
}

int ReadIniEdition(int fallback) {
    fs::path folder;
    if (!CurrentFolder(folder)) return fallback;
    return ReadIniEdition(fallback, folder);
}

int ReadIniEdition(int fallback, const fs::path& folder) {
    std::string value;
    if (ReadIniSetting(kIniEditionKey, value, folder) != 0) return fallback;
    if (value == "2") return EDITION_SENIOR_HIGH;
    if (value == "3") return EDITION_JUNIOR_HIGH;
    return fallback;
}

/*
 * Compares two versions of a data file, the one on disk and the one about to be written, and puts
 * the differences into Japanese text for a message box. Each version is cut into lines, each line
 * into comma fields, and records of the two sides are paired by a key built from the fields that
 * name them. ChangedRecordsText reads the disk side and passes both sides to ChangedRecordLines,
 * which picks the rules for the file by its name and returns one line per differing record. The
 * dates of gakibo.dat have no lines or keys and take a path of their own. Nothing here writes to
 * disk.
 */
#include "data/files/changed_records.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/host/message_text.h"
#include "data/master/code_dict.h"
#include "data/records.h"

namespace {

// What the box says of the records of one kind of file: the words before a record's name, how many
// leading fields name a record (from keyStart on), the words around each of those fields in the
// name, and the field's name for a value that differs (by field; none: "項目N").
struct RecordKind {
    // Must be in capitals, because ChangedRecordLines raises the file name to capitals before it
    // compares.
    const char* stem;
    const char* kind;
    // Index of the first key field, from 0. KLMPIEB0 sets it to 1, so its first field is compared
    // as a value and is not part of the key.
    int keyStart = 0;
    int keyFields = 1;
    // May hold fewer entries than keyFields, even none: a key field without an entry is shown with
    // no words around it.
    std::vector<std::pair<const char*, const char*>> keyWords;
    // Indexed by the field's position in the line, key fields included, so the key's places are
    // filled with nullptr to keep the later labels in step.
    std::vector<const char*> labels;
};

// Built once and kept for the life of the program, so the pointers to its entries that are handed
// about as kind stay valid.
const std::vector<RecordKind>& RecordKinds() {
    static const std::vector<RecordKind> kinds = {
        {"KLMTEAB0", "先生", 0, 1, {},
         {nullptr, "教科", "会議1", "会議2", "会議3", "会議4", "会議5", "担任", "連続", "1日の持ち", "持ち", "常勤・非常勤",
          "監督", nullptr, nullptr, "表示順"}},
        {"KLMCODB0", "名称", 0, 1, {}, {nullptr, "名称", "略称"}},
        {"KLMLCOB0", "科目名称", 0, 1, {}, {nullptr, "名称"}},
        {"KLMCLAB0", "クラス", 0, 1, {}, {nullptr, "学年"}},
        {"KLMROMB0", "教室", 0, 1, {}, {}},
        {"KLMLESB0", "授業", 0, 1, {}, {}},
        {"KLMSPEB0", "特別科目", 0, 1, {}, {nullptr, "名称"}},
        {"KLMPIEB0", "コマ", 1, 1, {}, {}},
        {"KLMGRAB0", "学年", 0, 1, {}, {}},
        {"KLMAFFB0", "校務", 0, 1, {}, {}},
        {"KLMMEEB0", "会議", 0, 1, {}, {}},
        {"KLMATRB0", "属性", 0, 1, {}, {}},
        {"KLMRULB0", "作成条件", 0, 1, {}, {}},
        {"KLMEVTB0", "行事", 0, 1, {}, {}},
        {"KLMSBJB0", "教科", 0, 1, {}, {}},
        {"KLMCRSB0", "コース", 0, 1, {}, {}},
        {"KLMSTDB0", "生徒", 0, 1, {}, {}},
        {"KLMSLCB0", "選択群のクラス", 0, 1, {}, {}},
        {"KLMSLLB0", "選択群", 0, 1, {}, {}},
        {"TANGEN", "単元", 0, 3, {{"", ""}, {"", ""}, {"単元", ""}},
         {nullptr, nullptr, nullptr, "単元名", "略称", "時数", "色（赤）", "色（緑）", "色（青）"}},
        {"JISEKI", "実績", 0, 5, {{"", ""}, {"", ""}, {"", ""}, {"単元", ""}, {"第", "週"}},
         {nullptr, nullptr, nullptr, nullptr, nullptr, "時数"}},
    };
    return kinds;
}

// The cast to unsigned char is needed because toupper is undefined for the negative values that
// bytes above 127 can have as char.
std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Strips spaces and zero bytes from both ends; a field of nothing else gives an empty string. The
// length 2 is given explicitly because the set holds a zero byte, at which a plain literal would
// end.
std::string Trimmed(std::string_view field) {
    const std::size_t first = field.find_first_not_of(std::string_view(" \0", 2));
    if (first == std::string_view::npos) return {};
    const std::size_t last = field.find_last_not_of(std::string_view(" \0", 2));
    return std::string(field.substr(first, last - first + 1));
}

// A code of the tables: a capital letter and nine more letters or digits.
bool LooksLikeCode(const std::string& text) {
    if (text.size() != std::size_t(CODE_LEN) || text[0] < 'A' || text[0] > 'Z') return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A field as the user knows it: a code by its name in the dictionary, other text as it stands.
std::string ShownValue(std::string_view field) {
    const std::string text = Trimmed(field);
    if (LooksLikeCode(text)) {
        // Zeroed, with one byte to spare, so that whatever the lookup leaves unfilled is trimmed
        // away as padding.
        std::array<char, kCodeNameBytes + 1> name{};
        if (LookupCodeName(text.c_str(), name) >= 0) {
            const std::string named = Trimmed(std::string_view(name.data(), kCodeNameBytes));
            if (!named.empty()) return MessageText(named);
        }
        // A code that is not in the dictionary, or whose name there is blank, is shown as the code
        // itself.
        return text;
    }
    return text.empty() ? std::string("（空白）") : MessageText(text);
}

struct Record {
    std::string key;
    std::vector<std::string> fields;
};

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    // Empty fields between commas are kept, so that a field's index is its place in the line:
    // "A,,B" gives three fields with B at index 2, where keys and labels expect it.
    for (;;) {
        const std::size_t comma = line.find(',', at);
        fields.emplace_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    // The comma that ends a plan-and-actual line leaves no field after it.
    if (fields.size() > 1 && Trimmed(fields.back()).empty()) fields.pop_back();
    return fields;
}

// The records of a file's bytes, in their order: its lines but the header ("* …") and blank ones,
// each keyed by the fields that name it (a key met again is numbered).
std::vector<Record> RecordsOf(std::string_view bytes, const RecordKind* kind) {
    std::vector<Record> records;
    std::map<std::string, int> seen;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // A last line without a line end runs to the end of the bytes; at then passes the size and
        // the loop stops.
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '*' || Trimmed(line).empty()) continue;
        Record record;
        record.fields = SplitFields(line);
        // Without a known kind the first field alone is the key.
        const int start = kind ? kind->keyStart : 0, count = kind ? kind->keyFields : 1;
        // The comma after each part keeps neighbouring fields apart: "1" and "23" give "1,23,"
        // while "12" and "3" give "12,3,". A line with too few fields is keyed by those it has.
        for (int f = start; f < start + count && f < int(record.fields.size()); ++f)
            record.key += Trimmed(record.fields[std::size_t(f)]) + ',';
        // The first record of a key keeps it plain, the second gets "#1", the third "#2". Repeated
        // records are therefore paired between the two files by their order among their equals.
        const int again = seen[record.key]++;
        if (again > 0) record.key += "#" + std::to_string(again);
        records.push_back(std::move(record));
    }
    return records;
}

// Joins the kind's word and the shown key fields. For JISEKI a fifth field of 3 becomes "第3週"; a
// file of no known kind gets "記録" and its first field.
std::string RecordName(const Record& record, const RecordKind* kind) {
    const int start = kind ? kind->keyStart : 0, count = kind ? kind->keyFields : 1;
    std::string name;
    for (int f = start; f < start + count && f < int(record.fields.size()); ++f) {
        const std::size_t k = std::size_t(f - start);
        const auto words = kind && k < kind->keyWords.size() ? kind->keyWords[k] : std::pair<const char*, const char*>{"", ""};
        if (!name.empty()) name += ' ';
        name += words.first + ShownValue(record.fields[std::size_t(f)]) + words.second;
    }
    return (kind ? std::string(kind->kind) : std::string("記録")) + " " + name;
}

// The field index counts from 0 but the fallback label from 1, so index 2 without a label is
// "項目3".
std::string FieldLabel(std::size_t field, const RecordKind* kind) {
    if (kind && field < kind->labels.size() && kind->labels[field]) return kind->labels[field];
    return "項目" + std::to_string(field + 1);
}

// The six dates of gakibo.dat (four bytes each, no line end), by what each one is.
std::vector<std::string> TermDateLines(std::string_view theirs, std::string_view ours) {
    static const char* const kNames[] = {"1学期の始め", "1学期の終わり", "2学期の始め", "2学期の終わり", "3学期の始め", "3学期の終わり"};
    // Reads four digits as month and day without leading zeros: "0408" becomes "4/8". Bytes that
    // are not all digits are shown as text, which also keeps stoi from throwing, and a date cut
    // short by the end of the bytes is "（なし）".
    const auto date = [](std::string_view bytes, std::size_t at) -> std::string {
        if (bytes.size() < at + 4) return "（なし）";
        const std::string mmdd(bytes.substr(at, 4));
        if (!std::all_of(mmdd.begin(), mmdd.end(), [](char c) { return c >= '0' && c <= '9'; })) return MessageText(mmdd);
        return std::to_string(std::stoi(mmdd.substr(0, 2))) + "/" + std::to_string(std::stoi(mmdd.substr(2, 2)));
    };
    std::string differs;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string a = date(theirs, 4 * i), b = date(ours, 4 * i);
        // The shown forms are compared, so two files that both lack a date do not differ in it.
        if (a == b) continue;
        if (!differs.empty()) differs += "、";
        differs += std::string(kNames[i]) + " " + a + " → " + b;
    }
    if (differs.empty()) return {};
    return {"学期：" + differs};
}

}  // namespace

// Lines come in the order of our records, followed by the records only the other file holds, in
// that file's order.
std::vector<std::string> ChangedRecordLines(const std::string& fileName, std::string_view theirs, std::string_view ours) {
    const std::string stem = Upper(fs::path(fileName).stem().string());
    if (stem == "GAKIBO") return TermDateLines(theirs, ours);
    const RecordKind* kind = nullptr;
    for (const RecordKind& k : RecordKinds())
        if (stem == k.stem) kind = &k;
    // The maps below point into these two vectors, which must outlive them and must not change
    // size.
    const std::vector<Record> theirRecords = RecordsOf(theirs, kind), ourRecords = RecordsOf(ours, kind);
    std::map<std::string, const Record*> theirByKey, ourByKey;
    for (const Record& r : theirRecords) theirByKey[r.key] = &r;
    for (const Record& r : ourRecords) ourByKey[r.key] = &r;
    std::vector<std::string> lines;
    for (const Record& ourRecord : ourRecords) {
        const auto their = theirByKey.find(ourRecord.key);
        if (their == theirByKey.end()) {
            lines.push_back(RecordName(ourRecord, kind) + "：このウィンドウにだけある記録（保存すると加わります）");
            continue;
        }
        const Record& theirRecord = *their->second;
        std::string differs;
        // The longer record sets the range, so a field that only one side has is compared with an
        // empty one.
        const std::size_t fields = std::max(theirRecord.fields.size(), ourRecord.fields.size());
        for (std::size_t f = 0; f < fields; ++f) {
            const std::string a = f < theirRecord.fields.size() ? theirRecord.fields[f] : std::string();
            const std::string b = f < ourRecord.fields.size() ? ourRecord.fields[f] : std::string();
            // Padding is no difference: "12" and " 12" are equal here. A record that differs in
            // nothing else gets no line, even though the file's bytes differ.
            if (Trimmed(a) == Trimmed(b)) continue;
            if (!differs.empty()) differs += "、";
            differs += FieldLabel(f, kind) + " " + ShownValue(a) + " → " + ShownValue(b);
        }
        if (!differs.empty()) lines.push_back(RecordName(ourRecord, kind) + "：" + differs);
    }
    for (const Record& theirRecord : theirRecords)
        if (!ourByKey.count(theirRecord.key))
            lines.push_back(RecordName(theirRecord, kind) + "：別のプログラムのファイルにだけある記録（保存すると消えます）");
    return lines;
}

std::string ChangedRecordsText(const std::vector<std::pair<fs::path, std::string>>& ours) {
    std::string text;
    std::vector<std::string> kept;
    // Both counters run over all files together. With 11 lines in total, 8 are written out and
    // more ends at 3.
    std::size_t named = 0, more = 0;
    for (const auto& [file, bytes] : ours) {
        const fs::path path = ResolveExistingPath(file);
        std::string theirs;
        // When the file is missing or cannot be read, it is not skipped even if our bytes are
        // empty, and no backup is promised for it further down.
        const bool stands = FileExists(path) && ReadWholeFile(path, theirs);
        if (stands && theirs == bytes) continue;
        // The name is added before its records are known, so a file that differs only in padding
        // or header still appears, with nothing under it. An empty text therefore means that no
        // file differed.
        text += file.filename().string() + "\n";
        for (const std::string& line : ChangedRecordLines(file.filename().string(), theirs, bytes)) {
            if (named < kChangedRecordsNamed) text += "　" + line + "\n";
            else ++more;
            ++named;
        }
        // Only a version that was read from disk can remain as a backup, so only those files are
        // listed in the closing sentence.
        if (stands) kept.push_back(path.stem().string() + BackupExtensionOf(path.extension().string()));
    }
    if (text.empty()) return {};
    if (more > 0) text += "　ほか " + std::to_string(more) + "件\n";
    if (!kept.empty()) {
        std::string names;
        for (const std::string& name : kept) names += (names.empty() ? "" : "、") + name;
        text += "別のプログラムが保存した内容は\n" + names + " に残りますが、\nそのファイルを次に保存するときに\n置き換えられます。\n";
    }
    return text;
}

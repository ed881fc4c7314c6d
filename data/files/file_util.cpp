#include "data/files/file_util.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>
#if defined(_WIN32)
#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/inotify.h>
#include <sys/vfs.h>
#endif


namespace {
FileFaults g_faults;

char SmallLetter(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True when the two names differ at most in the case of their ASCII letters.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (SmallLetter(a[i]) != SmallLetter(b[i])) return false;
    return true;
}

// The name with its ASCII letters small, hashed: eight bytes at a time, a folder of thousands of
// names is indexed in a fraction of its listing's cost. Names that SameIgnoringCase finds equal
// have the same hash.
std::uint64_t FoldedHash(std::string_view name) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto mix = [](std::uint64_t hash, std::uint64_t word) {
        // Each byte of 'A' to 'Z' (none whose high bit is set) takes the bit of its small letter.
        const std::uint64_t low = word & ~kHigh;
        const std::uint64_t fromA = low + kOnes * (0x80 - 'A'), pastZ = low + kOnes * (0x80 - 'Z' - 1);
        word |= (fromA & ~pastZ & ~word & kHigh) >> 2;
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        return hash ^ (hash >> 29);
    };
    const std::size_t size = name.size();
    const char* bytes = name.data();
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ size, word = 0;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            std::memcpy(&word, bytes + at, 8);
            hash = mix(hash, word);
        }
        // The last eight bytes, again in part when the size is no multiple of eight.
        std::memcpy(&word, bytes + size - 8, 8);
    } else if (size >= 4) {
        std::uint32_t first = 0, last = 0;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + size - 4, 4);
        word = std::uint64_t(first) << 32 | last;
    } else {
        for (std::size_t i = 0; i < size; ++i) word = word << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return mix(hash, word);
}

// What stands under a name of a folder, as far as a listing tells it.
enum class EntryKind : unsigned char {
    Unknown,  // the file system did not say: asked of the entry itself when it matters
    File,     // a regular file (not a link)
    Folder,
    Other,    // a link, a device, ...
    Missing,  // nothing stands there
};

#if !defined(_WIN32)
// What a listing's record says stands under its name.
EntryKind KindOfType(unsigned char type) {
    switch (type) {
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Folder;
    case DT_UNKNOWN: return EntryKind::Unknown;
    default: return EntryKind::Other;
    }
}
#endif

EntryKind KindOf(const fs::path& path) {
    std::error_code ec;
    switch (fs::symlink_status(path, ec).type()) {
    case fs::file_type::regular: return EntryKind::File;
    case fs::file_type::directory: return EntryKind::Folder;
    case fs::file_type::not_found: return EntryKind::Missing;
    case fs::file_type::none: return EntryKind::Unknown;
    default: return EntryKind::Other;
    }
}

// What stands at folder/name (as KindOf says), asked without a path made: a look-up of a name the
// listing lacks costs a call of the system, not a path's parts split and copied.
EntryKind KindOfEntry(const fs::path& folder, std::string_view name) {
#if !defined(_WIN32)
    const std::string& base = folder.native();
    char path[4096];
    if (!base.empty() && base.size() + 1 + name.size() < sizeof path) {
        std::memcpy(path, base.data(), base.size());
        path[base.size()] = '/';
        std::memcpy(path + base.size() + 1, name.data(), name.size());
        path[base.size() + 1 + name.size()] = '\0';
        struct stat status {};
        if (::lstat(path, &status) != 0) return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Unknown;
        if (S_ISREG(status.st_mode)) return EntryKind::File;
        if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
        return EntryKind::Other;
    }
#endif
    return KindOf(folder / fs::path(std::string(name)));
}

// The entries of a folder in the order in which it lists them, their names held in a few blocks (a
// folder of thousands of names costs no allocation nor copy for each).
class FolderEntries {
public:
    struct Entry {
        const char* name;    // the name's first byte, in a block of the listing
        std::uint64_t hash;  // FoldedHash of the name
        std::uint32_t size;  // its bytes
        EntryKind kind;
    };
    void Add(std::string_view name, EntryKind kind) {
        blocks_.push_back(std::make_unique<char[]>(name.size() + 1));
        char* kept = blocks_.back().get();
        std::memcpy(kept, name.data(), name.size());
        entries_.push_back({kept, FoldedHash(name), std::uint32_t(name.size()), kind});
    }
#if defined(__linux__)
    // Reads the entries of an open folder (getdents64) into blocks of their own, kept as the system
    // fills them: each name is read where it stands there, and the entries are counted before
    // they are taken, so that none is moved after.
    void ReadRecords(int folder) {
        constexpr std::size_t kBlock = 32 * 1024;
        std::vector<std::size_t> filled;
        std::size_t most = entries_.size();
        for (;;) {
            std::unique_ptr<char[]> block(new char[kBlock]);
            const ssize_t got = ::getdents64(folder, block.get(), kBlock);
            if (got <= 0) break;
            blocks_.push_back(std::move(block));
            filled.push_back(std::size_t(got));
            // A record takes 24 bytes at least.
            most += std::size_t(got) / 24;
        }
        entries_.reserve(most);
        for (std::size_t b = 0; b < filled.size(); ++b) {
            const char* block = blocks_[blocks_.size() - filled.size() + b].get();
            for (std::size_t at = 0; at < filled[b];) {
                const auto* record = reinterpret_cast<const dirent64*>(block + at);
                at += record->d_reclen;
                const char* name = record->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
                const std::string_view listed(name);
                entries_.push_back({name, FoldedHash(listed), std::uint32_t(listed.size()), KindOfType(record->d_type)});
            }
        }
    }
#endif
    std::string_view NameOf(const Entry& entry) const { return {entry.name, entry.size}; }
    std::vector<Entry>& Entries() { return entries_; }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<Entry> entries_;
};

FolderEntries ListFolder(const fs::path& where) {
    FolderEntries entries;
#if defined(_WIN32)
    std::error_code ec;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
        entries.Add(it->path().filename().string(), KindOf(it->path()));
#elif defined(__linux__)
    // Many entries for each call of the system, the names kept in its blocks where they stand,
    // without a path made for each: a folder of thousands of timetables is read in a fraction of
    // what directory_iterator takes.
    const int dir = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        entries.ReadRecords(dir);
        ::close(dir);
    }
#else
    if (DIR* dir = ::opendir(where.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            entries.Add(name, KindOfType(entry->d_type));
        }
        ::closedir(dir);
    }
#endif
    if (g_faults.listedBackwards) {
        FolderEntries backwards;
        for (auto entry = entries.Entries().rbegin(); entry != entries.Entries().rend(); ++entry)
            backwards.Add(entries.NameOf(*entry), entry->kind);
        return backwards;
    }
    return entries;
}

// A folder as the system knows it, whatever path names it: a folder renamed keeps its entries, and
// a path through a link, or spelled another way, finds what was listed through another. With it the
// times of the folder's last change of entries: any entry added, removed or renamed, by this program
// or another, changes them.
struct FolderStamp {
    std::int64_t modified = 0, modifiedNs = 0, changed = 0, changedNs = 0;
    bool operator==(const FolderStamp&) const = default;
};
#if defined(_WIN32)
using FolderKey = fs::path::string_type;
bool KeyOfFolder(const fs::path& folder, FolderKey& key, FolderStamp& stamp) {
    std::error_code ec;
    const fs::path whole = fs::absolute(folder, ec);
    if (ec || !fs::is_directory(whole, ec)) return false;
    key = whole.lexically_normal().native();
    stamp = {};
    stamp.modified = std::int64_t(fs::last_write_time(whole, ec).time_since_epoch().count());
    return true;
}
#else
using FolderKey = std::pair<std::uintmax_t, std::uintmax_t>;
bool KeyOfFolder(const fs::path& folder, FolderKey& key, FolderStamp& stamp) {
    struct stat status {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    key = {std::uintmax_t(status.st_dev), std::uintmax_t(status.st_ino)};
    stamp = {std::int64_t(status.st_mtim.tv_sec), std::int64_t(status.st_mtim.tv_nsec), std::int64_t(status.st_ctim.tv_sec),
             std::int64_t(status.st_ctim.tv_nsec)};
    if (g_faults.folderChangeTimeIsWriteTime) {
        stamp.changed = stamp.modified;
        stamp.changedNs = stamp.modifiedNs;
    }
    return true;
}
#endif

// The listing of a folder that a scope keeps: its entries in the order in which the folder listed
// them, an entry since removed by this program left in place as Missing so that the order holds,
// and an index of them by their names with small letters, so that a name is found in any case
// however many entries the folder holds. stamp: the folder's change times when it was listed, or
// after the last change this program made to it.
class KeptFolder {
public:
    using Entry = FolderEntries::Entry;
    KeptFolder(FolderEntries entries, const FolderStamp& stamp, int watch)
        : stamp(stamp), watch(watch), entries_(std::move(entries)) {
        Reindex();
    }
    const FolderEntries& Listing() const { return entries_; }
    // The entry that stands under name: the one of that very name, else the first the folder listed
    // of those that differ from it only in case; nullptr when none stands.
    Entry* Find(std::string_view name) { return Find(name, FoldedHash(name)); }
    // The same, with the name's FoldedHash taken before.
    Entry* Find(std::string_view name, std::uint64_t hash) {
        Entry* first = nullptr;
        for (std::size_t slot = hash & mask_; slots_[slot] != 0; slot = (slot + 1) & mask_) {
            Entry& entry = entries_.Entries()[slots_[slot] - 1];
            if (entry.hash != hash || entry.kind == EntryKind::Missing) continue;
            const std::string_view listed = entries_.NameOf(entry);
            if (listed == name) return &entry;
            if (SameIgnoringCase(listed, name) && (!first || &entry < first)) first = &entry;
        }
        return first;
    }
    // Calls visit with each entry's name that differs from name at most in case, until it answers
    // true; true when it did.
    template <class Visit>
    bool AnyIgnoringCase(std::string_view name, Visit&& visit) const {
        const std::uint64_t hash = FoldedHash(name);
        for (std::size_t slot = hash & mask_; slots_[slot] != 0; slot = (slot + 1) & mask_) {
            const Entry& entry = entries_.Entries()[slots_[slot] - 1];
            if (entry.hash != hash || entry.kind == EntryKind::Missing) continue;
            const std::string_view listed = entries_.NameOf(entry);
            if (SameIgnoringCase(listed, name) && visit(listed)) return true;
        }
        return false;
    }
    std::string_view NameOf(const Entry& entry) const { return entries_.NameOf(entry); }
    void Add(std::string_view name, EntryKind kind) {
        entries_.Add(name, kind);
        if (2 * entries_.Entries().size() > mask_) Reindex();
        else Enter(entries_.Entries().size() - 1);
    }

    FolderStamp stamp;
    // The system's notices of changes to the folder's entries, asked for before it was listed; -1
    // when none come (a folder other computers share, a system without them).
    int watch = -1;

private:
    void Enter(std::size_t at) {
        std::size_t slot = entries_.Entries()[at].hash & mask_;
        while (slots_[slot] != 0) slot = (slot + 1) & mask_;
        slots_[slot] = std::uint32_t(at + 1);
    }
    // Room for twice the entries at least, so that a look-up probes few slots.
    void Reindex() {
        std::size_t size = 16;
        while (size < 2 * entries_.Entries().size() + 2) size *= 2;
        slots_.assign(size, 0);
        mask_ = size - 1;
        for (std::size_t at = 0; at < entries_.Entries().size(); ++at) Enter(at);
    }

    FolderEntries entries_;
    std::vector<std::uint32_t> slots_;  // entry position + 1; 0 an empty slot
    std::size_t mask_ = 0;
};

// The folders listed while a FolderListingScope lives, and not paused. A pause suspends the
// scopes opened before it; scopes opened during it keep their listings again.
struct FolderListings {
    int scopes = 0;
    int suspended = 0;  // the scopes that the innermost pause suspends
    std::map<FolderKey, KeptFolder> folders;
    // Where the notices of the kept folders come (-1 none asked for yet, or none to have).
    int notices = -1;
    // Counts every change of what is kept (a folder listed, dropped, or an entry the program
    // changed itself): what was found in the listings stays true while it stays the same.
    std::uint64_t version = 1;
    bool Keeping() const { return scopes > suspended; }
};
FolderListings g_listings;

// Drops every folder kept, and the notices of their changes.
void DropListings() {
    ++g_listings.version;
    g_listings.folders.clear();
#if defined(__linux__)
    if (g_listings.notices >= 0) ::close(g_listings.notices);
#endif
    g_listings.notices = -1;
}

// Another program's change to a folder shows in the folder's change times only as finely as its
// file system keeps them (FAT two seconds, older kernels a tick), and not at all when that program
// sets the times back; the system's notices of the folder's entries tell every change, whatever
// the times. They come of changes made on this computer: a folder that others share (NFS, SMB,
// a FUSE or 9P mount) changes without one.
#if defined(__linux__)
constexpr std::uint32_t kEntryNotices =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool NoticesTellEveryChange(const fs::path& folder) {
    struct statfs info {};
    if (::statfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return false;
    switch (static_cast<std::uint32_t>(info.f_type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x65735546u:  // FUSE (sshfs, virtiofs ...)
    case 0x01021997u:  // 9P (a Windows drive seen from WSL)
    case 0x00C36400u:  // Ceph
    case 0x5346414Fu:  // AFS
    case 0x73757245u:  // Coda
    case 0x01161970u:  // GFS2
    case 0x7461636Fu:  // OCFS2
    case 0x0BD00BD0u:  // Lustre
        return false;
    default:
        return true;
    }
}
#endif

// Asks for the notices of folder's entries' changes before it is listed: the watch, or -1 when
// none come.
int WatchFolder(const fs::path& folder) {
#if defined(__linux__)
    if (g_faults.withoutFolderNotices || !NoticesTellEveryChange(folder)) return -1;
    if (g_listings.notices < 0) g_listings.notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (g_listings.notices < 0) return -1;
    return ::inotify_add_watch(g_listings.notices, folder.empty() ? "." : folder.c_str(), kEntryNotices);
#else
    static_cast<void>(folder);
    return -1;
#endif
}

// An entry that this program has just changed itself, in the folder of a watch.
struct OwnEntry {
    int watch;
    std::string name;
};

// Reads the notices come since the last look: a kept folder whose entries changed, but for the own
// entries (this program's change just made), is dropped, to be listed again when it is looked in.
void TakeNotices(const std::vector<OwnEntry>& own = {}) {
#if defined(__linux__)
    if (g_listings.notices < 0) return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (ssize_t got; (got = ::read(g_listings.notices, buffer, sizeof buffer)) > 0;) {
        for (const char* at = buffer; at < buffer + got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + notice->len;
            if (notice->mask & IN_Q_OVERFLOW) {
                // Notices were lost: nothing kept is trusted.
                DropListings();
                return;
            }
            const std::string_view name = notice->len != 0 ? std::string_view(notice->name) : std::string_view();
            if (std::any_of(own.begin(), own.end(),
                            [&](const OwnEntry& entry) { return entry.watch == notice->wd && entry.name == name; }))
                continue;
            for (auto kept = g_listings.folders.begin(); kept != g_listings.folders.end(); ++kept)
                if (kept->second.watch == notice->wd) {
                    ++g_listings.version;
                    g_listings.folders.erase(kept);
                    break;
                }
        }
    }
#else
    static_cast<void>(own);
#endif
}

// The listing of where that a scope keeps, listed now when it is not yet kept or when the folder's
// entries changed since, by another program (the program's own changes are entered as it makes
// them); nullptr when no scope keeps listings, or where is no folder.
KeptFolder* KeptListingOf(const fs::path& where) {
    if (!g_listings.Keeping()) return nullptr;
    TakeNotices();
    FolderKey key;
    FolderStamp stamp;
    if (!KeyOfFolder(where, key, stamp)) return nullptr;
    auto listed = g_listings.folders.find(key);
    if (listed != g_listings.folders.end() && listed->second.stamp == stamp) return &listed->second;
    // Listed after the stamp was taken and the notices asked for: a change made while it is read
    // changes the stamp again, and is noticed.
    const int watch = WatchFolder(where);
    KeptFolder fresh(ListFolder(where), stamp, watch);
    ++g_listings.version;
    if (listed != g_listings.folders.end()) listed->second = std::move(fresh);
    else listed = g_listings.folders.emplace(key, std::move(fresh)).first;
    return &listed->second;
}

// The listing of where kept, listed again: a name it does not hold stands on disk after all (the
// folder changed within the precision of its stamp).
KeptFolder* ListAgain(const fs::path& where) {
    FolderKey key;
    FolderStamp stamp;
    if (!KeyOfFolder(where, key, stamp)) return nullptr;
    g_listings.folders.erase(key);
    return KeptListingOf(where);
}

// The entry of the folder, read now, whose name differs from name only in case: that very name
// first, else the first the folder lists; empty when there is none. The names are compared as
// they are read, nothing is kept.
std::string FindOnDisk(const fs::path& where, const std::string& name) {
    std::string first;
#if defined(_WIN32)
    std::error_code ec;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        std::string listed = it->path().filename().string();
        if (listed == name) return listed;
        if (first.empty() && SameIgnoringCase(listed, name)) first = std::move(listed);
    }
#else
    if (DIR* dir = ::opendir(where.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            // Most names differ in their length: only those of the same are compared.
            const char* listed = entry->d_name;
            if (std::strlen(listed) != name.size() || (listed[0] == '.' && (listed[1] == '\0' || listed[1] == '.')))
                continue;
            if (name == listed) {
                first = name;
                break;
            }
            if (first.empty() && SameIgnoringCase(listed, name)) first = listed;
        }
        ::closedir(dir);
    }
#endif
    return first;
}

// Drops the listing kept of where: it is read again when it is next looked in.
void ForgetListingOf(const fs::path& where) {
    ++g_listings.version;
    FolderKey key;
    FolderStamp stamp;
    if (KeyOfFolder(where, key, stamp)) g_listings.folders.erase(key);
}

// The entry of the folder whose name differs from name only in case (that very name first);
// empty when there is none.
std::string FindIgnoringCase(const fs::path& where, const std::string& name) {
    // A path below the folder is no entry of it.
    if (name.find('/') != std::string::npos) return {};
    if (KeptFolder* kept = KeptListingOf(where)) {
        // With the notices of the folder's changes taken, the listing holds what the disk holds.
        const bool noticed = kept->watch >= 0;
        if (const KeptFolder::Entry* entry = kept->Find(name)) {
            std::string listed(kept->NameOf(*entry));
            if (noticed) return listed;
            // Without them, what the listing holds is asked of the disk: another program may have
            // put that very name beside it, or renamed or removed it, its times kept.
            if (listed != name && KindOfEntry(where, name) != EntryKind::Missing) return name;
            if (KindOfEntry(where, listed) != EntryKind::Missing) return listed;
        } else if (KindOfEntry(where, name) != EntryKind::Missing) {
            // Not in the listing, but on disk: the folder changed within the precision of its stamp.
            kept = ListAgain(where);
            const KeptFolder::Entry* again = kept ? kept->Find(name) : nullptr;
            return again ? std::string(kept->NameOf(*again)) : std::string();
        } else if (noticed) {
            return {};
        }
        // The name listed is gone, or the name is in no case of its letters where the listing
        // says: the folder itself is read for it before it is said missing. The listing is behind
        // the disk when that finds it.
        std::string found = FindOnDisk(where, name);
        if (!found.empty() || kept->Find(name)) ForgetListingOf(where);
        return found;
    }
    // The first entry the folder lists wins.
    const FolderEntries listed = ListFolder(where);
    for (const FolderEntries::Entry& entry : listed.Entries())
        if (SameIgnoringCase(listed.NameOf(entry), name)) return std::string(listed.NameOf(entry));
    return {};
}

// Calls visit with each entry of a folder: those kept in a scope (listed now when not yet), else
// those listed now. Entries the program removed since the listing are left out.
template <class Visit>
void VisitEntries(const fs::path& where, Visit visit) {
    if (const KeptFolder* kept = KeptListingOf(where)) {
        for (const FolderEntries::Entry& entry : kept->Listing().Entries())
            if (entry.kind != EntryKind::Missing) visit(kept->NameOf(entry), entry.kind);
        return;
    }
    const FolderEntries listed = ListFolder(where);
    for (const FolderEntries::Entry& entry : listed.Entries()) visit(listed.NameOf(entry), entry.kind);
}

// The listing kept of path's folder (nullptr when none is) and, in key and stamp, that folder as
// it is now; false when the folder is none.
bool KeptListingOfParent(const fs::path& path, KeptFolder*& kept, FolderKey& key, FolderStamp& stamp) {
    kept = nullptr;
    if (!KeyOfFolder(path.parent_path(), key, stamp)) return false;
    const auto listed = g_listings.folders.find(key);
    if (listed != g_listings.folders.end()) kept = &listed->second;
    return true;
}

// Before the program changes what stands at path: a listing of its folder that another program
// has changed since is dropped, so that the program's own change is not taken for all that
// changed there.
void BeforeChange(const fs::path& path) {
    ++g_listings.version;
    TakeNotices();
    if (g_listings.folders.empty()) return;
    KeptFolder* kept;
    FolderKey key;
    FolderStamp now;
    if (KeptListingOfParent(path, kept, key, now) && kept && !(kept->stamp == now)) g_listings.folders.erase(key);
}

// After the program changed (or tried to change) what stands at path: what a scope keeps of its
// folder says what the disk says of that one name, so that the next look-up sees it without
// listing the folder again.
void RelookOne(const fs::path& path) {
    ++g_listings.version;
    if (g_listings.folders.empty()) return;
    const std::string name = path.filename().string();
    KeptFolder* kept;
    FolderKey key;
    FolderStamp stamp;
    if (name.empty() || name == "." || name == ".." || !KeptListingOfParent(path, kept, key, stamp)) {
        // No folder to bring in line: nothing kept is trusted.
        DropListings();
        return;
    }
    if (!kept) return;
    KeptFolder::Entry* entry = kept->Find(name);
    KeptFolder::Entry* same = entry && kept->NameOf(*entry) == name ? entry : nullptr;
    const EntryKind kind = KindOf(path);
    if (kind == EntryKind::Unknown) {
        // The entry cannot be asked: the folder is read again when it is looked in.
        g_listings.folders.erase(key);
        return;
    }
    if (kind == EntryKind::Missing) {
        if (same) same->kind = EntryKind::Missing;
    } else if (same) {
        same->kind = kind;
    } else if (entry) {
        // A new name beside one of the same letters in another case: which of them a look-up
        // finds is the order of the folder's own listing, read again.
        g_listings.folders.erase(key);
        return;
    } else {
        kept->Add(name, kind);
    }
    // The folder as this program has left it.
    kept->stamp = stamp;
}

// RelookOne for each path the program has just changed; the notices of those entries are of its
// own change, any other notice of a kept folder is another program's.
void Relook(std::initializer_list<fs::path> paths) {
    std::vector<OwnEntry> own;
    if (g_listings.notices >= 0)
        for (const fs::path& path : paths) {
            KeptFolder* kept;
            FolderKey key;
            FolderStamp stamp;
            if (KeptListingOfParent(path, kept, key, stamp) && kept && kept->watch >= 0)
                own.push_back({kept->watch, path.filename().string()});
        }
    TakeNotices(own);
    for (const fs::path& path : paths) RelookOne(path);
}
}  // namespace

FolderListingScope::FolderListingScope() { ++g_listings.scopes; }

FolderListingScope::~FolderListingScope() {
    if (--g_listings.scopes <= g_listings.suspended) DropListings();
}

FolderListingPause::FolderListingPause() : suspended_(g_listings.suspended) {
    g_listings.suspended = g_listings.scopes;
    DropListings();
}

FolderListingPause::~FolderListingPause() {
    g_listings.suspended = suspended_;
    // What the scopes kept before the wait is listed again.
    DropListings();
}

void ForgetFolderListings() { DropListings(); }

std::uint64_t FolderListingVersion(const fs::path& folder) {
    const KeptFolder* kept = KeptListingOf(folder);
    return kept && kept->watch >= 0 ? g_listings.version : 0;
}

void BeforeOwnChange(const fs::path& path) { BeforeChange(path); }

void AfterOwnChange(const fs::path& path) { Relook({path}); }

std::vector<std::string> FolderEntryNames(const fs::path& folder) {
    std::vector<std::string> names;
    VisitEntries(folder, [&](std::string_view name, EntryKind) { names.emplace_back(name); });
    return names;
}

bool AnyFolderEntry(const fs::path& folder, const std::function<bool(std::string_view name)>& visit) {
    if (const KeptFolder* kept = KeptListingOf(folder)) {
        for (const FolderEntries::Entry& entry : kept->Listing().Entries())
            if (entry.kind != EntryKind::Missing && visit(kept->NameOf(entry))) return true;
        return false;
    }
    const FolderEntries listed = ListFolder(folder);
    for (const FolderEntries::Entry& entry : listed.Entries())
        if (visit(listed.NameOf(entry))) return true;
    return false;
}

bool AnyFolderEntryIgnoringCase(const fs::path& folder, std::string_view name,
                                const std::function<bool(std::string_view name)>& visit) {
    if (const KeptFolder* kept = KeptListingOf(folder)) return kept->AnyIgnoringCase(name, visit);
    const FolderEntries listed = ListFolder(folder);
    for (const FolderEntries::Entry& entry : listed.Entries())
        if (SameIgnoringCase(listed.NameOf(entry), name) && visit(listed.NameOf(entry))) return true;
    return false;
}

bool AnyFolderEntryButFiles(const fs::path& folder, const std::function<bool(std::string_view name)>& visit) {
    const auto other = [&](const FolderEntries& listing) {
        for (const FolderEntries::Entry& entry : listing.Entries())
            if (entry.kind != EntryKind::Missing && entry.kind != EntryKind::File && visit(listing.NameOf(entry))) return true;
        return false;
    };
    if (const KeptFolder* kept = KeptListingOf(folder)) return other(kept->Listing());
    return other(ListFolder(folder));
}

void EntryNames::Add(std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) bytes_.append(part);
    starts_.push_back(bytes_.size());
    hashes_.push_back(FoldedHash(Name(hashes_.size())));
}

bool AnyEntryNamed(const fs::path& folder, const EntryNames& names) {
    KeptFolder* kept = KeptListingOf(folder);
    if (kept)
        for (std::size_t i = 0; i < names.Size(); ++i)
            if (kept->Find(names.Name(i), names.Hash(i))) return true;
    // Missing from the listing: the disk is asked, and a listing behind it is read again when it
    // is next looked in.
    for (std::size_t i = 0; i < names.Size(); ++i)
        if (KindOfEntry(folder, names.Name(i)) != EntryKind::Missing) {
            if (kept) ForgetListingOf(folder);
            return true;
        }
    if (kept && kept->watch >= 0) return false;
    // Without the notices, a name in other letters than those asked may stand where the listing
    // says none does.
    std::vector<std::uint64_t> hashes;
    hashes.reserve(names.Size());
    for (std::size_t i = 0; i < names.Size(); ++i) hashes.push_back(names.Hash(i));
    std::sort(hashes.begin(), hashes.end());
    const FolderEntries listed = ListFolder(folder.empty() ? fs::path(".") : folder);
    for (const FolderEntries::Entry& entry : listed.Entries()) {
        if (!std::binary_search(hashes.begin(), hashes.end(), entry.hash)) continue;
        const std::string_view name = listed.NameOf(entry);
        for (std::size_t i = 0; i < names.Size(); ++i)
            if (names.Hash(i) == entry.hash && SameIgnoringCase(names.Name(i), name)) {
                if (kept) ForgetListingOf(folder);
                return true;
            }
    }
    return false;
}

std::vector<std::string> FolderEntryNamesStartingWith(const fs::path& folder, std::string_view start) {
    std::vector<std::string> names;
    VisitEntries(folder, [&](std::string_view name, EntryKind) {
        if (name.size() >= start.size() && name.compare(0, start.size(), start) == 0) names.emplace_back(name);
    });
    return names;
}

std::vector<ListedEntry> ListedEntriesOf(const fs::path& folder) {
    std::vector<ListedEntry> entries;
    VisitListedEntries(folder, [&](std::string_view name, bool file) { entries.push_back({std::string(name), file}); });
    return entries;
}

void VisitListedEntries(const fs::path& folder, const std::function<void(std::string_view name, bool regularFile)>& visit) {
    VisitEntries(folder, [&](std::string_view name, EntryKind kind) {
        visit(name, kind == EntryKind::File || (kind == EntryKind::Unknown && KindOf(folder / name) == EntryKind::File));
    });
}

FileFaults& TestFileFaults() { return g_faults; }

void BeforeFileRead(const fs::path& path) {
    if (g_faults.beforeRead) g_faults.beforeRead(path);
}

bool TakeFault(int& counter) {
    if (counter < 0) return false;
    if (counter == 0) {
        counter = -1;
        return true;
    }
    --counter;
    return false;
}

namespace {
// One step that changes the disk: counted, and failed when the test's step counter says so.
bool StepFails() {
    if (g_faults.beforeStep) g_faults.beforeStep(g_faults.steps);
    ++g_faults.steps;
    return TakeFault(g_faults.failStep);
}
}  // namespace

fs::path ResolveExistingPath(const fs::path& folder, const std::string& name) {
    fs::path exact = folder.empty() ? fs::path(name) : folder / name;
    // A listing kept says whether the name stands, in any case; without one the disk is asked.
    if (!g_listings.Keeping()) {
        std::error_code ec;
        if (fs::exists(exact, ec)) return exact;
    }
    static const fs::path here(".");
    const std::string entry = FindIgnoringCase(folder.empty() ? here : folder, name);
    if (entry.empty() || entry == name) return exact;
    return folder.empty() ? fs::path(entry) : folder / entry;
}

fs::path ResolveExistingPath(const fs::path& path) {
    return ResolveExistingPath(path.parent_path(), path.filename().string());
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool EntryExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsLinkAt(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

namespace {
std::vector<fs::path> g_linksLeftAsIs;
}  // namespace

bool LeftAsLink(const fs::path& path) {
    if (!IsLinkAt(path)) return false;
    if (std::find(g_linksLeftAsIs.begin(), g_linksLeftAsIs.end(), path) == g_linksLeftAsIs.end())
        g_linksLeftAsIs.push_back(path);
    return true;
}

std::vector<fs::path> LinksLeftAsIs() { return std::exchange(g_linksLeftAsIs, {}); }

fs::path WholePath(const fs::path& path) {
    std::error_code ec;
    fs::path whole = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) whole = fs::absolute(path, ec).lexically_normal();
    while (whole.has_relative_path() && whole.filename().empty()) whole = whole.parent_path();
    return whole;
}

bool IsWithinFolder(const fs::path& wholePath, const fs::path& wholeFolder) {
    if (wholeFolder.empty()) return false;
    const auto [f, p] = std::mismatch(wholeFolder.begin(), wholeFolder.end(), wholePath.begin(), wholePath.end());
    return f == wholeFolder.end();
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    return WholePath(a) == WholePath(b);
}

std::vector<fs::path> RegularFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const ListedEntry& entry : ListedEntriesOf(folder))
        if (entry.regularFile) files.push_back(folder / entry.name);
    return files;
}

bool PathHoldsNoFile(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) && !fs::is_regular_file(path, ec);
}

bool RemoveFile(const fs::path& path) {
    if (StepFails()) return false;
    // Nothing removed where nothing stands: the lock is looked at only for a removal.
    if (EntryExists(path) && !FolderLockStillOwn(path)) return false;
    BeforeChange(path);
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    Relook({path});
    return removed;
}

bool MakeFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(folder, ec))) return true;
    if (StepFails()) return false;
    BeforeChange(folder);
    const bool made = fs::create_directory(folder, ec) && !ec;
    Relook({folder});
    return made;
}

namespace {
// A copy of from made whole before it takes the name to: written under CopyAsideTempOf(to), synced,
// then renamed. A kill while it is written leaves only the temporary name.
bool CopyWhole(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::perms perms = fs::status(from, ec).permissions();
    std::string bytes;
    if (ec || !ReadWholeFile(from, bytes)) return false;
    const fs::path temp = CopyAsideTempOf(to);
    TextFileWriter out;
    if (!out.Open(temp)) return false;
    // The bytes going in are a step of their own: a kill before it leaves the copy empty, as a
    // kill cuts a copy short.
    const bool written = !StepFails() && out.WriteRaw(bytes);
    fs::permissions(temp, perms, ec);
    if (!written || !out.Close()) {
        out.Discard();
        return false;
    }
    if (!RenameFile(temp, to)) {
        RemoveFile(temp);
        return false;
    }
    return true;
}
}  // namespace

bool CopyFileAside(const fs::path& from, const fs::path& to) {
    if (StepFails()) return false;
    BeforeChange(to);
    std::error_code ec;
    fs::remove(to, ec);
    ec.clear();
    if (!g_faults.withoutHardLinks) fs::create_hard_link(from, to, ec);
    Relook({to});
    if (!g_faults.withoutHardLinks && !ec) return true;
    // A FAT or exFAT stick, a share without unix extensions: no second name, a copy.
    return CopyWhole(from, to);
}

fs::path CopyAsideTempOf(const fs::path& to) {
    fs::path temp = to;
    temp += kCopyAsideTail;
    return temp;
}

bool RemoveFolderTree(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
        if (ec) return false;
        for (const fs::path& entry : entries) {
            std::error_code e;
            if (fs::is_directory(fs::symlink_status(entry, e)) ? !RemoveFolderTree(entry) : !RemoveFile(entry))
                return false;
        }
    }
    if (StepFails()) return false;
    const bool removed = fs::remove(folder, ec) && !ec;
    // What was kept of the folder and of those below it goes with them.
    ForgetFolderListings();
    return removed;
}

bool RemoveEmptyFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (!fs::exists(status)) return true;
    if (!fs::is_directory(status) || StepFails()) return false;
    // The system removes a folder only while it is empty: nothing put into it is ever taken along.
    const bool removed = fs::remove(folder, ec) && !ec;
    ForgetFolderListings();
    return removed;
}

bool DiscardFolder(const fs::path& folder, const fs::path& spent) {
    if (!EntryExists(folder)) return true;
    if (!RemoveFolderTree(spent) || !RenameFile(folder, spent)) return false;
    SyncFolder(spent.parent_path());
    static_cast<void>(RemoveFolderTree(spent));
    return true;
}

fs::path MakeTemporaryFolder(const std::string& prefix, const fs::path& under) {
    std::error_code ec;
    const fs::path base = under.empty() ? fs::temp_directory_path(ec) : under;
    if (ec) return {};
#if defined(_WIN32)
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = base / (prefix + "-" + std::to_string(tick) + "-" + std::to_string(attempt));
        BeforeChange(folder);
        if (fs::create_directory(folder, ec) && !ec) {
            Relook({folder});
            return folder;
        }
    }
    return {};
#else
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    BeforeChange(pattern);
    if (!::mkdtemp(pattern.data())) return {};
    Relook({pattern});
    return pattern;
#endif
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (StepFails() || TakeFault(g_faults.failRename)) return false;
    // Committed only under this program's own lock, looked at now: a holder stopped while another
    // program took its folder writes nothing over the other's work.
    if (!FolderLockStillOwn(to) || (from.parent_path() != to.parent_path() && !FolderLockStillOwn(from))) return false;
    BeforeChange(from);
    BeforeChange(to);
    std::error_code ec;
    fs::rename(from, to, ec);
    // A folder keeps its entries under its new name, but it may have replaced another one.
    if (KindOf(to) == EntryKind::Folder) {
        ForgetFolderListings();
    } else {
        Relook({from, to});
    }
    return !ec;
}

namespace {
bool (*g_heldBytesTest)(const fs::path&, std::string_view) = nullptr;
}  // namespace

void SetHeldBytesTest(bool (*test)(const fs::path& target, std::string_view bytes)) { g_heldBytesTest = test; }

TextFileWriter::TextFileWriter() = default;

TextFileWriter::~TextFileWriter() {
    if (file_) std::fclose(file_);
}

void TextFileWriter::SkipWhenHeldBy(const fs::path& target) { target_ = target; }

void TextFileWriter::OpenInMemory() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    failed_ = unchanged_ = false;
    bytes_.clear();
    path_.clear();
    target_.clear();
    held_ = true;
}

namespace {
thread_local fs::path t_nameRefused;

bool HoldsByteOutsideAscii(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// True when the file system may have refused to create a file of this name for its characters: a
// name with a byte outside ASCII refused as invalid, or as not permitted (a FUSE FAT mount's answer).
bool MayBeRefusedForItsCharacters(const fs::path& path, int error) {
    return (error == EINVAL || error == EILSEQ || error == EPERM) && HoldsByteOutsideAscii(path.filename().string());
}
}  // namespace

const fs::path& NameRefusedByFileSystem() { return t_nameRefused; }
void ClearNameRefusedByFileSystem() { t_nameRefused.clear(); }

std::string NameRefusedByFileSystemText(const std::string& name) {
    return "データフォルダーのファイルシステムは、\n「" + name + "」のような日本語などを含む\n名前のファイルを作れないため、\n保存できませんでした。何も書き込んでいません。\n"
           "半角英数字の名前で保存してください。";
}

bool TextFileWriter::Create() {
    // A holder whose lock another program removed makes no file either: the temporary name may be
    // the other's at work.
    if (!FolderLockStillOwn(path_)) return false;
    BeforeChange(path_);
#if defined(_WIN32)
    RemoveFile(path_);
    file_ = std::fopen(path_.string().c_str(), "wbx");
#else
    // A stale temporary file, or a link planted under its name, goes; the new file is created
    // exclusively, so nothing under that name is ever followed or truncated.
    const bool cleared = ::unlink(path_.c_str()) == 0 || errno == ENOENT;
    int fd = -1;
    if (cleared && g_faults.onlyAsciiNames && HoldsByteOutsideAscii(path_.filename().string())) errno = EINVAL;
    else if (cleared) fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && MayBeRefusedForItsCharacters(path_, errno)) {
        // The name's characters are refused when the same name in ASCII is taken: made exclusively
        // beside it and removed at once, nothing else under its name touched.
        std::string ascii = path_.filename().string();
        for (char& c : ascii)
            if (static_cast<unsigned char>(c) >= 0x80) c = '_';
        const fs::path probe = path_.parent_path() / ascii;
        const int made = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (made >= 0) {
            ::close(made);
            ::unlink(probe.c_str());
            t_nameRefused = path_;
        }
    }
    if (fd >= 0) {
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            ::close(fd);
            ::unlink(path_.c_str());
        }
    }
#endif
    Relook({path_});
    return file_ != nullptr;
}

bool TextFileWriter::Open(const fs::path& path) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    failed_ = false;
    held_ = false;
    unchanged_ = false;
    bytes_.clear();
    path_.clear();
    if (!HoldFolderLockForWrite(path, lock_)) return false;
    if (StepFails() || TakeFault(g_faults.failCreate)) return false;
    path_ = path;
    if (!target_.empty()) {
        // Nothing stale is left under the name meanwhile; the file itself waits for Close.
        BeforeChange(path_);
#if defined(_WIN32)
        std::error_code ec;
        fs::remove(path_, ec);
#else
        ::unlink(path_.c_str());
#endif
        Relook({path_});
        held_ = true;
        return true;
    }
    if (!Create()) path_.clear();
    return file_ != nullptr;
}

bool TextFileWriter::WriteRaw(std::string_view bytes) {
    if ((!file_ && !held_) || failed_) return false;
    if (TakeFault(g_faults.failWriteLine)) {
        failed_ = true;
        return false;
    }
    if (held_) {
        try {
            bytes_.append(bytes);
        } catch (const std::bad_alloc&) {
            failed_ = true;
            return false;
        }
        return true;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        return false;
    }
    return true;
}

bool TextFileWriter::WriteLine(std::string_view bytes) {
    if (!WriteRaw(bytes)) return false;
    if (held_) {
        try {
            bytes_.append("\r\n");
        } catch (const std::bad_alloc&) {
            failed_ = true;
            return false;
        }
        return true;
    }
    if (std::fwrite("\r\n", 1, 2, file_) != 2) {
        failed_ = true;
        return false;
    }
    return true;
}

bool TextFileWriter::Close() {
    if (held_) {
        held_ = false;
        bool ok = !failed_;
        if (ok && g_heldBytesTest && g_heldBytesTest(target_, bytes_)) {
            unchanged_ = true;
        } else if (ok && Create()) {
            if (!bytes_.empty() && std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) failed_ = true;
        } else {
            ok = false;
        }
        // Bytes that target holds already stay: they are what this program now knows of it.
        if (!unchanged_) std::string().swap(bytes_);
        if (!file_) {
            if (StepFails() || TakeFault(g_faults.failClose)) ok = false;
            return ok;
        }
    }
    if (!file_) return false;
    bool ok = !failed_ && std::fflush(file_) == 0;
#if defined(_WIN32)
    if (ok) ok = _commit(_fileno(file_)) == 0;
#else
    if (ok) ok = fsync(fileno(file_)) == 0;
#endif
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    if (StepFails() || TakeFault(g_faults.failClose)) ok = false;
    return ok;
}

void TextFileWriter::Discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    held_ = false;
    std::string().swap(bytes_);
    if (!path_.empty()) RemoveFile(path_);
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return false;
    bytes.assign(std::size_t(size), '\0');
    if (size && !in.read(bytes.data(), std::streamsize(size))) return false;
    return true;
}

void SyncFolder(const fs::path& folder) {
#if !defined(_WIN32)
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)folder;
#endif
}

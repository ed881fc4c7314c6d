/*
 * Keeps commands in a vector in the order added and searches it by id. The list forms of Add make
 * one entry per id. Run and StateOf go through Find, whose pointer holds only until entries_ next
 * changes.
 */
#include "shell/command_table.h"

#include <algorithm>

void CommandTable::Add(int id, Handler handler, State state) {
    // Keeps ids unique; a replaced command moves to the end of Ids().
    Remove(id);
    entries_.push_back({id, std::move(handler), std::move(state)});
}

void CommandTable::Add(std::initializer_list<int> ids, const IdHandler& handler, const IdState& state) {
    Add(std::vector<int>(ids), handler, state);
}

void CommandTable::Add(const std::vector<int>& ids, const IdHandler& handler, const IdState& state) {
    // An empty state stays empty, since a wrapper around it would throw when called.
    for (int id : ids)
        Add(id, [handler, id] { handler(id); }, state ? State([state, id] { return state(id); }) : State());
}

void CommandTable::Remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

const CommandTable::Entry* CommandTable::Find(int id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

bool CommandTable::Run(int id) const {
    const Entry* entry = Find(id);
    if (!entry) return false;
    // A disabled command still counts as held, so true keeps it from the next table.
    if (entry->state && !entry->state().enabled) return true;
    // The handler may change the table's owner; it runs from a copy.
    const Handler handler = entry->handler;
    if (handler) handler();
    return true;
}

bool CommandTable::StateOf(int id, bool& enabled, bool& checked) const {
    const Entry* entry = Find(id);
    if (!entry) return false;
    const CommandUiState state = entry->state ? entry->state() : CommandUiState{};
    enabled = state.enabled;
    checked = state.checked;
    return true;
}

std::vector<int> CommandTable::Ids() const {
    std::vector<int> ids;
    for (const Entry& e : entries_) ids.push_back(e.id);
    return ids;
}

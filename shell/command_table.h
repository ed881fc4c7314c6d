#pragma once
// The commands a screen (or the program) handles, each listed once: its id, its handler and, only
// where the command is offered under a condition or shows a check mark, its state. Sending a
// command and asking for its state both read this one list, so a command that has a handler is
// offered unless its own state says otherwise; a command that no table holds is left to the next
// table, and one that none holds is not offered.
#include <functional>
#include <initializer_list>
#include <vector>

// The state of a command's button and menu item.
struct CommandUiState {
    bool enabled = true;
    bool checked = false;
};

class CommandTable {
public:
    using Handler = std::function<void()>;
    using State = std::function<CommandUiState()>;
    using IdHandler = std::function<void(int id)>;
    using IdState = std::function<CommandUiState(int id)>;

    // Puts the command in the table, replacing an entry of the same id. Without a state the
    // command is always offered and never checked.
    void Add(int id, Handler handler, State state = {});
    // One handler (and state) for several ids, each given the id it was sent.
    void Add(std::initializer_list<int> ids, const IdHandler& handler, const IdState& state = {});
    void Add(const std::vector<int>& ids, const IdHandler& handler, const IdState& state = {});
    // Takes the command out (a screen kind that does not offer a command its base offers).
    void Remove(int id);

    bool Has(int id) const { return Find(id) != nullptr; }
    // Runs the command's handler when its state lets it run (a command that is not offered does
    // nothing when it is sent all the same); false when the table does not hold the id.
    bool Run(int id) const;
    // The command's state; false when the table does not hold the id.
    bool StateOf(int id, bool& enabled, bool& checked) const;
    // The ids in the order they were added.
    std::vector<int> Ids() const;

private:
    struct Entry {
        int id;
        Handler handler;
        State state;
    };
    const Entry* Find(int id) const;
    std::vector<Entry> entries_;
};

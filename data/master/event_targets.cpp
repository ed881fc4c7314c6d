/*
 * Keeps the class and grade bits of the events in step with table records that are erased, swapped
 * or moved. The three public functions describe the change as a list of old positions in their new
 * order, and Reorder rebuilds the bits of the events in use from it. Positions that do not fit the
 * change return early.
 */
#include "data/master/event_targets.h"

#include <algorithm>
#include <vector>

#include "data/files/event_file.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
bool Targets(GridFamily family) { return family == GRID_CLASS || family == GRID_GRADE; }

int Capacity(GridFamily family) { return family == GRID_CLASS ? kEventClassTargets : kEventGradeTargets; }

// Position 0, the mark for an empty place, is out of range and reads as not targeted; Reorder
// relies on that.
bool HasTarget(const EventRec& e, GridFamily family, int position) {
    if (position < 1 || position > Capacity(family)) return false;
    if (family == GRID_GRADE) return (e.targets >> position) & 1;
    return EventHasClass(e, position);
}

void ClearTargets(EventRec& e, GridFamily family) {
    if (family == GRID_GRADE) {
        // The whole-school flag shares this field with the grade bits and must survive the
        // clearing.
        e.targets &= EVENT_TARGET_WHOLE_SCHOOL;
    } else {
        ClearEventClasses(e);
    }
}

void SetTarget(EventRec& e, GridFamily family, int position) {
    if (position < 1 || position > Capacity(family)) return;
    if (family == GRID_GRADE) e.targets |= 1 << position;
    else SetEventClass(e, position, true);
}

// Gives every event's targets of the family the new order: after[k - 1] is the old position that
// now stands at position k (0 for none); positions past the order keep their bits.
void Reorder(GridFamily family, const std::vector<int>& after) {
    auto& s = g_store;
    const int events = std::min(s.g_eventCount, int(s.g_events.size()));
    const int capacity = Capacity(family);
    for (int i = 0; i < events; ++i) {
        EventRec& e = s.g_events[std::size_t(i)];
        // The old bits are read from this copy, because ClearTargets wipes them in the event
        // itself.
        const EventRec before = e;
        ClearTargets(e, family);
        for (int k = 1; k <= capacity; ++k) {
            const int old = k <= int(after.size()) ? after[std::size_t(k - 1)] : k;
            if (HasTarget(before, family, old)) SetTarget(e, family, k);
        }
    }
}

std::vector<int> Identity(int count) {
    std::vector<int> order(std::size_t(std::max(count, 0)));
    for (int k = 0; k < int(order.size()); ++k) order[std::size_t(k)] = k + 1;
    return order;
}
}  // namespace

void EraseEventTarget(GridFamily family, int position, int count) {
    if (!Targets(family) || position < 1 || position > count) return;
    auto& s = g_store;
    const int events = std::min(s.g_eventCount, int(s.g_events.size()));
    // This test must come before Reorder, which puts the next record's bit at the erased position.
    for (int i = 0; i < events; ++i)
        if (HasTarget(s.g_events[std::size_t(i)], family, position)) s.g_eventsDirty = 1;
    std::vector<int> order = Identity(count);
    order.erase(order.begin() + (position - 1));
    // Erasing position 2 of 4 gives 1, 3, 4, 0; without the 0, position 4 would keep its old bit.
    order.push_back(0);  // the last position is empty now
    Reorder(family, order);
}

void SwapEventTargets(GridFamily family, int a, int b) {
    const int count = std::max(a, b);
    if (!Targets(family) || a < 1 || b < 1 || a == b) return;
    std::vector<int> order = Identity(count);
    std::swap(order[std::size_t(a - 1)], order[std::size_t(b - 1)]);
    Reorder(family, order);
}

void MoveEventTarget(GridFamily family, int from, int to, int count) {
    if (!Targets(family) || from < 1 || from > count || to < 1 || to > count + 1) return;
    if (to == from || to == from + 1) return;
    std::vector<int> order = Identity(count);
    auto at = [&](int n) { return order.begin() + (n - 1); };
    // With five records, from 2 to 5 gives 1, 3, 4, 2, 5, and from 4 to 2 gives 1, 4, 2, 3, 5.
    if (from < to) std::rotate(at(from), at(from + 1), at(to));
    else std::rotate(at(to), at(from), at(from + 1));
    Reorder(family, order);
}

// Calculator: the calculator's whole behaviour and state, one operation per user action.
#pragma once

#include "model/order.h"
#include "model/range.h"
#include "model/tables.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brolvent {

// The three editable lists, in the order their state is kept.
enum class ListId { right_sphere, left_sphere, add };
inline constexpr std::array list_ids = {ListId::right_sphere, ListId::left_sphere, ListId::add};

// What one editable list offers and shows.
struct ListState {
    std::vector<std::string> items;
    std::string text; // the edit text, picked or typed
    int current = -1; // the item last picked or set by a fill; -1 for none
};

// What the last range press showed; all empty with `pressed` -1 before a press and after Clear.
struct Results {
    int pressed = -1; // the range button last pressed
    RangeResult texts;
    // What the press read, for its order. None when the results lack a shift or a reading, or
    // when their shift is not the one of the lens type and ADD read: after a lens-type choice
    // the buttons and row of the earlier ADD stay while the ADD list is empty.
    std::optional<PressInputs> read;
};

class Calculator {
public:
    Calculator() = default;

    // The user's actions.
    // Chooses lens type 0 ("T") or 1 ("H"): reveals the calculator and makes the type
    // the chosen one (whose colours the views show), refills the lists (ADD empty, both
    // spheres on "0.00"). The shift row, the range buttons and the results stay as they were.
    void choose_lens_type(std::size_t index);
    // An item picked from a list (its popup, or the arrow keys): the list shows it
    // and the shift row is loaded again. An index outside the list does nothing.
    void pick(ListId list, int index);
    // Moves the current item by `by` (the arrow keys: -1 up, +1 down) and picks it;
    // past either end nothing happens.
    void step(ListId list, int by);
    // The list's edit text is now `text`, typed by the user. A typed ADD loads the
    // shift row again; a typed sphere is only read at the next range press.
    void type(ListId list, std::string_view text);
    // Shows the shift and both readings for range 0..5; a disabled range does nothing.
    void press_range(int index);
    // Empties the three results, and so the order.
    void clear();

    // The state the views show.
    const LensType* lens_type() const { return m_lens_type; } // nullptr before the first choice
    bool calculator_shown() const { return m_lens_type != nullptr; }
    const ListState& list(ListId id) const { return m_lists[static_cast<std::size_t>(id)]; }
    // Counts the fills of the lists, so that a view refills its own only when they changed.
    unsigned fills() const { return m_fills; }
    const std::vector<std::string>& shift_row() const { return m_shift_row; }
    const std::array<RangeButtonState, range_count>& ranges() const { return m_ranges; }
    const Results& results() const { return m_results; }
    // Counts the presses that showed results, so that a view announces every one, the same
    // numbers again too.
    unsigned presses() const { return m_presses; }
    // The order of the results on show, as they stood at their press; none before a press,
    // after Clear, and for a press whose results are not a whole order (see Results::read).
    std::optional<Order> order() const;

private:
    ListState& edit(ListId id) { return m_lists[static_cast<std::size_t>(id)]; }
    void load_shift_row();

    const LensType* m_lens_type = nullptr;
    std::array<ListState, list_ids.size()> m_lists;
    unsigned m_fills = 0;
    std::vector<std::string> m_shift_row;
    std::array<RangeButtonState, range_count> m_ranges{};
    Results m_results;
    unsigned m_presses = 0;
};

} // namespace brolvent

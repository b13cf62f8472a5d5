#pragma once

#include <cstdint>

namespace folvane {

// The white space of "\s" in the page pattern: exactly these 25 characters, and neither U+0000
// nor U+FEFF.
constexpr bool isPatternWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
           || c == 0x205F || c == 0x3000;
}

// Counts the leftmost, non-overlapping matches of "/Type\s*/Page[^s]" in a text fed one
// character at a time. Only a "/" can begin a match, and the pattern has a single way to match
// at any position, so a small automaton gives exactly what a backtracking engine would.
class PageMatcher {
public:
    void push(char32_t c)
    {
        switch (state_) {
        case State::Idle:
            state_ = c == U'/' ? State::Slash : State::Idle;
            return;
        case State::Slash:
            expect(c, U'T', State::SlashT);
            return;
        case State::SlashT:
            expect(c, U'y', State::SlashTy);
            return;
        case State::SlashTy:
            expect(c, U'p', State::SlashTyp);
            return;
        case State::SlashTyp:
            expect(c, U'e', State::WhiteSpace);
            return;
        case State::WhiteSpace:
            if (!isPatternWhiteSpace(c))
                state_ = c == U'/' ? State::PageSlash : State::Idle;
            return;
        case State::PageSlash:
            if (c == U'P') {
                state_ = State::PageP;
            } else {
                // That "/" may itself begin "/Type".
                state_ = State::Slash;
                push(c);
            }
            return;
        case State::PageP:
            expect(c, U'a', State::PagePa);
            return;
        case State::PagePa:
            expect(c, U'g', State::PagePag);
            return;
        case State::PagePag:
            expect(c, U'e', State::NextCharacter);
            return;
        case State::NextCharacter:
            // The character is part of the match even when it is a "/".
            if (c != U's')
                ++count_;
            state_ = State::Idle;
            return;
        }
    }

    // No part of a match is pending: characters other than "/" change nothing.
    bool idle() const { return state_ == State::Idle; }

    std::int64_t count() const { return count_; }

private:
    enum class State : unsigned char {
        Idle,
        Slash,
        SlashT,
        SlashTy,
        SlashTyp,
        WhiteSpace,
        PageSlash,
        PageP,
        PagePa,
        PagePag,
        NextCharacter,
    };

    void expect(char32_t c, char32_t wanted, State next)
    {
        if (c == wanted)
            state_ = next;
        else
            state_ = c == U'/' ? State::Slash : State::Idle;
    }

    State state_ = State::Idle;
    std::int64_t count_ = 0;
};

} // namespace folvane

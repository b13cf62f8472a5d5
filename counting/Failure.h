#pragma once

#include <stdexcept>

namespace folvane {

// The one failure type of the program's own operations. Its message is the text the user sees
// in the failure report, so it is written for people, not for logs.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace folvane

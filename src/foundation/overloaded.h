// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace nimbrel {

// Several lambdas as one callable, for std::visit: one handler per alternative, so that an
// alternative without a handler does not compile.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace nimbrel

#pragma once
// The identifier inputs of the screens join their systems' factories here: each system's
// input is registered (swm::setIdentInputerMaker) unless a maker is there already, so a
// test's own maker stays. The pane calls it before it creates an input.
namespace swm {

void registerIdentInputerMakers();

}  // namespace swm

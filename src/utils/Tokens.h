#pragma once
// The global tokenizer of the utilities is core's: splits a text at any of a set of
// separator characters and walks the tokens; positions and lengths count characters.
#include "core/Tokens.h"

using Tokens = core::Tokens;

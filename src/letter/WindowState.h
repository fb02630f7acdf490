#pragma once
// The former header of RunContext, for the branches begun before the rename;
// it goes once they have landed.

#include "letter/RunContext.h"

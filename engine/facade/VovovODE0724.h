// The engine class an application creates: the facade as it stands.
#pragma once

#include "facade/VovovODE.h"

namespace ostrinel {

class TVovovODE0724 : public TVovovODE {
 public:
  TVovovODE0724() = default;
};

}  // namespace ostrinel

// Placeholder: the owner of this subsystem fills in the state it keeps.
#pragma once

namespace tarvo {

struct XrefState {};

}  // namespace tarvo

#pragma once
// The entity types whose child nodes take part in a node's identity hash by name.
#include <cstddef>
#include <cstdint>

bool is_identity_relevant_type(int32_t type_id);
// How many of the table's names the schema knows (all of them).
size_t identity_relevant_type_count();

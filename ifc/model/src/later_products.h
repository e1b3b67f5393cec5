#pragma once
// The tables gen/gen_later_products.py derives from the schema of IFC 4.3 for the products it
// added: the category node each product type is filed under and the element kind each of their
// type objects gives.
#include <cstddef>
#include <cstdint>

#include "ifc/ifc_tree_node.h"

struct Later_Filing {
  int32_t type;
  Tree_Ost_Building_Node::Category category;
};
extern const Later_Filing later_product_filings[];
extern const size_t later_product_filing_count;

struct Later_Type_Kind {
  int32_t type_id;
  int32_t kind;
};
extern const Later_Type_Kind later_type_kinds[];
extern const size_t later_type_kind_count;

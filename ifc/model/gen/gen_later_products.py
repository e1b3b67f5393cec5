#!/usr/bin/env python3
"""Makes products of the element and positioning classes that IFC 4.3 added to the schema.

Input: the official EXPRESS schemas IFC4X3_ADD2.exp and IFC4_ADD2.exp (folder ifc-schema/ of the
shared test data, --shared DIR, default ../shared beside the checkout), and
ifc/model/gen/entity_factory.tsv.

The products are every entity of IFC4X3_ADD2 below IfcElement or IfcPositioningElement, and
IfcLinearElement itself, that the factory makes no object of yet; their types are the entities
below IfcElementType likewise. The alignment and the referent have classes of their own. The
entities IFC 4.3 renamed take the older entity's entry. The layouts and segments below
IfcLinearElement are the alignment's own and are left to it. Each product takes the class of its nearest ancestor that
has one, and an element kind: the family table below, else its nearest ancestor's.

Output:
  ifc/model/gen/entity_factory.tsv   the rows of those entities become class entries
                                     (run gen_entity_factory.py afterwards)
  ifc/model/src/later_products.cpp   per product type the category node it is filed under, and
                                     per type object the element kind it gives
With --check nothing is written: the exit status says whether both are up to date (77 when the
schemas are missing, which the test counts as skipped).

Run from anywhere: python3 ifc/model/gen/gen_later_products.py [--shared DIR] [--check]
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, 'cmake'))
from generated_file import write_or_check  # noqa: E402

TSV = os.path.join(ROOT, 'ifc', 'model', 'gen', 'entity_factory.tsv')
OUT = os.path.join(ROOT, 'ifc', 'model', 'src', 'later_products.cpp')
HEADER = ('// generated from the IFC EXPRESS schemas and ifc/model/gen/entity_factory.tsv by '
          'ifc/model/gen/gen_later_products.py, do not edit\n')

# Element kinds (ifc/element_kind.h) of the families that differ from the older ones.
EARTHWORKS, GEOTECHNICS, PAVEMENTS, TRACK, POSITIONING, GEOGRAPHIC = 23, 24, 25, 26, 27, 28

# The kind of a product where its family says more than its ancestor does.
FAMILY_KINDS = {
    'IfcBearing': 3,
    'IfcMooringDevice': 2,
    'IfcNavigationElement': 2,
    'IfcVibrationDamper': 3,
    'IfcVibrationIsolator': 3,
    'IfcCourse': PAVEMENTS,
    'IfcPavement': PAVEMENTS,
    'IfcKerb': PAVEMENTS,
    'IfcEarthworksElement': EARTHWORKS,
    'IfcEarthworksFill': EARTHWORKS,
    'IfcReinforcedSoil': EARTHWORKS,
    'IfcEarthworksCut': EARTHWORKS,
    'IfcGeotechnicalElement': GEOTECHNICS,
    'IfcRail': TRACK,
    'IfcTrackElement': TRACK,
    'IfcDeepFoundation': 18,
    'IfcImpactProtectionDevice': 19,
    'IfcTendonConduit': 17,
    'IfcLiquidTerminal': 15,
    'IfcSignal': 11,
    'IfcMobileTelecommunicationsAppliance': 11,
    'IfcDistributionBoard': 11,
    'IfcElectricFlowTreatmentDevice': 11,
    'IfcTransportationDevice': 8,
    'IfcPositioningElement': POSITIONING,
    'IfcLinearElement': POSITIONING,
    'IfcGeographicElement': GEOGRAPHIC,
}

# The class of a product where its nearest ancestor's would not do: subtractions are cut from
# their hosts as openings are.
FAMILY_CLASSES = {
    'IfcFeatureElementSubtraction': 'Ifc_Opening_Element',
    'IfcReinforcingElement': 'Ifc_Reinforcing_Element',
}

# Products with a class of their own, written by hand (ifc/ifc_alignment.h): the alignment and the
# referent keep the attributes the tree shows.
OWN_CLASSES = {
    'IfcAlignment': 'Ifc_Alignment',
    'IfcReferent': 'Ifc_Referent',
}

# Entities IFC 4.3 renamed: each behaves as the older one does (its class and kind).
RENAMED = {
    'IfcBuiltElement': 'IfcBuildingElement',
    'IfcBuiltElementType': 'IfcBuildingElementType',
    'IfcBuiltSystem': 'IfcBuildingSystem',
}

# The category node (Tree_Ost_Building_Node::Category) a product of each kind is filed under;
# the other elements' category is split by kind afterwards. Subtractions are filed under their
# hosts, as openings are.
KIND_CATEGORIES = {
    0: 'Ost_Building_Element_Part',
    17: 'Ost_Zbrojenie',
    18: 'Ost_Pale',
    19: 'Ost_Schody',
    EARTHWORKS: 'Ost_Ziemne',
    GEOTECHNICS: 'Ost_Geotechnika',
    PAVEMENTS: 'Ost_Nawierzchnie',
    TRACK: 'Ost_Tory',
    POSITIONING: 'Ost_Pozycjonowanie',
    GEOGRAPHIC: 'Ost_Geograficzne',
}
DEFAULT_CATEGORY = 'Ost_Pozostale'
# The kinds a type object gives to what it types: those of the families above.
TYPE_KIND_FAMILIES = {EARTHWORKS, GEOTECHNICS, PAVEMENTS, TRACK, POSITIONING, GEOGRAPHIC}


def shared_dir():
    args = sys.argv[1:]
    if '--shared' in args:
        return args[args.index('--shared') + 1]
    return os.path.join(os.path.dirname(ROOT), 'shared')


def parse_schema(path):
    """name -> supertype (None at the top) of every entity of an EXPRESS schema."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    entities = {}
    for m in re.finditer(r'ENTITY\s+(\w+)(.*?)END_ENTITY;', text, re.S):
        head = m.group(2).split(';', 1)[0]
        sup = re.search(r'SUBTYPE OF\s*\(\s*(\w+)', head)
        entities[m.group(1)] = sup.group(1) if sup else None
    return entities


def ancestors(entities, name):
    """name and its supertypes, nearest first."""
    out = []
    while name:
        out.append(name)
        name = entities.get(name)
    return out


def read_tsv():
    lines, rows = [], {}
    with open(TSV, encoding='utf-8') as f:
        for line in f:
            lines.append(line)
            if line.startswith('#') or not line.strip():
                continue
            fields = line.rstrip('\n').split('\t')
            rows[fields[1]] = fields
    return lines, rows


def derive(later, older, rows, made_before):
    """(products, types): name -> (class, kind) of the entities that become class entries, and
    the kind of every later product type; also the filing of every later product."""
    products, filings, types = {}, {}, {}

    def below(name, top):
        return top in ancestors(later, name)

    # An entity's own row is what this script writes: only its ancestors' rows count.
    def class_of(name):
        if name in OWN_CLASSES:
            return OWN_CLASSES[name]
        for a in ancestors(later, name):
            a = RENAMED.get(a, a)
            if a in FAMILY_CLASSES:
                return FAMILY_CLASSES[a]
            if a in products:
                return products[a][0]
            row = rows.get(a) if a != name else None
            if row and row[2] == 'class' and row[3] != '-':
                return row[3]
        sys.exit('no class for ' + name)

    def kind_of(name):
        for a in ancestors(later, name):
            a = RENAMED.get(a, a)
            if a in FAMILY_KINDS:
                return FAMILY_KINDS[a]
            if a in products:
                return products[a][1]
            row = rows.get(a) if a != name else None
            if row and row[4] != '-':
                return int(row[4])
        return 2

    # Supertypes first, so that a product's class can come from a new ancestor.
    def depth(name):
        return len(ancestors(later, name))

    for name in sorted(later, key=lambda n: (depth(n), n)):
        if not (below(name, 'IfcElement') or below(name, 'IfcPositioningElement')
                or name == 'IfcLinearElement'):
            continue
        row = rows.get(name)
        if row is None:
            sys.exit('%s is missing from entity_factory.tsv: grow the type table first' % name)
        if row[2] in ('null', 'variant', 'property'):
            continue  # abstract, or made by an entry of its own
        kind = kind_of(name)
        derived = (class_of(name), kind)
        # The rows of the older schema's products stay as they are unless the factory made
        # nothing of them before this script.
        if name in older and row[2] != 'unsupported' and name not in made_before:
            continue
        products[name] = derived
        if not below(name, 'IfcFeatureElementSubtraction'):
            filings[name] = KIND_CATEGORIES.get(kind, DEFAULT_CATEGORY)
    for name, renamed in sorted(RENAMED.items()):
        if name in rows and name not in products:
            old = rows[renamed]
            products[name] = (old[3], None if old[4] == '-' else int(old[4]))
    for name in sorted(later):
        if not below(name, 'IfcElementType'):
            continue
        row = rows.get(name)
        if row is None:
            sys.exit('%s is missing from entity_factory.tsv: grow the type table first' % name)
        if row[2] == 'null':
            continue  # abstract
        if row[2] == 'unsupported' or name not in older or name in made_before:
            products.setdefault(name, ('Ifc_Element_Type', None))
        element = name[:-len('Type')] if name.endswith('Type') else None
        if element in later and element in products:
            kind = products[element][1]
            if kind in TYPE_KIND_FAMILIES:
                types[name] = kind
    return products, filings, types


def tsv_text(lines, products):
    out = []
    for line in lines:
        if line.startswith('#') or not line.strip():
            out.append(line)
            continue
        fields = line.rstrip('\n').split('\t')
        if fields[1] in products:
            cls, kind = products[fields[1]]
            fields[2], fields[3] = 'class', cls
            fields[4] = '-' if kind is None else str(kind)
        out.append('\t'.join(fields) + '\n')
    return ''.join(out)


OLDER_MARK = '// Entities of the older schema first made by gen_later_products.py:'


def older_made_here():
    """The entities of the older schema this script made products or types of, as its last
    output lists them: their rows are its own from then on."""
    if not os.path.isfile(OUT):
        return set()
    with open(OUT, encoding='utf-8') as f:
        for line in f:
            if line.startswith(OLDER_MARK):
                return set(line[len(OLDER_MARK):].split())
    return set()


def cpp_text(filings, types, older_made):
    out = [HEADER, '#include "later_products.h"\n\n', '#include "ifc/ifc_schema_ids.h"\n\n',
           'using B = Tree_Ost_Building_Node;\n\n',
           '// The products the later schema brought, and those of the older one it kept that the\n'
           '// factory did not make before: the category each is filed under (over the older table).\n',
           'const Later_Filing later_product_filings[] = {\n']
    for name in sorted(filings):
        out.append('    {ifc_type::%s, B::%s},\n' % (name, filings[name]))
    out.append('};\nconst size_t later_product_filing_count = %d;\n\n' % len(filings))
    out.append('// The type objects of the later families and the kind they give.\n')
    out.append('const Later_Type_Kind later_type_kinds[] = {\n')
    for name in sorted(types):
        out.append('    {ifc_type::%s, %d},\n' % (name, types[name]))
    out.append('};\nconst size_t later_type_kind_count = %d;\n' % len(types))
    out.append('\n' + OLDER_MARK + ''.join(' ' + n for n in sorted(older_made)) + '\n')
    return ''.join(out)


def main():
    schemas = os.path.join(shared_dir(), 'ifc-schema')
    later_path = os.path.join(schemas, 'IFC4X3_ADD2.exp')
    older_path = os.path.join(schemas, 'IFC4_ADD2.exp')
    if not (os.path.isfile(later_path) and os.path.isfile(older_path)):
        print('the IFC schemas are missing from %s' % schemas)
        sys.exit(77)
    later = parse_schema(later_path)
    older = parse_schema(older_path)
    lines, rows = read_tsv()
    made_before = older_made_here()
    products, filings, types = derive(later, older, rows, made_before)
    if '--check' not in sys.argv[1:]:
        for name in sorted(products):
            print('%-40s %-32s %s%s' % (name, products[name][0], products[name][1],
                                       '' if name in older else '  (new in IFC 4.3)'))
    write_or_check(TSV, tsv_text(lines, products), __file__)
    write_or_check(OUT, cpp_text(filings, types, sorted(n for n in products if n in older)), __file__)


if __name__ == '__main__':
    main()

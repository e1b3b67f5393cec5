"""Small ISO 10303-21 writer and checker used by make_house.py.

The writer numbers instances in creation order, shares identical points, directions and
profiles, and refuses records whose parameter count does not match the schema table below.
The checker re-reads the finished text on its own, so a mistake in the writer cannot hide.
"""

import re
import uuid

# Parameter counts per entity: (IFC2X3, IFC4); None where the schema has no such entity.
ATTRIBUTE_COUNTS = {
    "IFCPERSON": (8, 8),
    "IFCORGANIZATION": (5, 5),
    "IFCPERSONANDORGANIZATION": (3, 3),
    "IFCAPPLICATION": (4, 4),
    "IFCOWNERHISTORY": (8, 8),
    "IFCSIUNIT": (4, 4),
    "IFCUNITASSIGNMENT": (1, 1),
    "IFCCARTESIANPOINT": (1, 1),
    "IFCDIRECTION": (1, 1),
    "IFCAXIS2PLACEMENT2D": (2, 2),
    "IFCAXIS2PLACEMENT3D": (3, 3),
    "IFCLOCALPLACEMENT": (2, 2),
    "IFCGEOMETRICREPRESENTATIONCONTEXT": (6, 6),
    "IFCGEOMETRICREPRESENTATIONSUBCONTEXT": (10, 10),
    "IFCPROJECT": (9, 9),
    "IFCSITE": (14, 14),
    "IFCBUILDING": (12, 12),
    "IFCBUILDINGSTOREY": (10, 10),
    "IFCSPACE": (11, 11),
    "IFCRELAGGREGATES": (6, 6),
    "IFCRELCONTAINEDINSPATIALSTRUCTURE": (6, 6),
    "IFCRELVOIDSELEMENT": (6, 6),
    "IFCRELFILLSELEMENT": (6, 6),
    "IFCRELDEFINESBYPROPERTIES": (6, 6),
    "IFCRELDEFINESBYTYPE": (6, 6),
    "IFCRELASSOCIATESMATERIAL": (6, 6),
    "IFCWALL": (8, 9),
    "IFCWALLSTANDARDCASE": (8, 9),
    "IFCWALLTYPE": (10, 10),
    "IFCOPENINGELEMENT": (8, 9),
    "IFCDOOR": (10, 13),
    "IFCWINDOW": (10, 13),
    "IFCSLAB": (9, 9),
    "IFCROOF": (9, 9),
    "IFCSTAIR": (9, 9),
    "IFCSTAIRFLIGHT": (12, 13),
    "IFCRECTANGLEPROFILEDEF": (5, 5),
    "IFCARBITRARYCLOSEDPROFILEDEF": (3, 3),
    "IFCPOLYLINE": (1, 1),
    "IFCEXTRUDEDAREASOLID": (4, 4),
    "IFCSHAPEREPRESENTATION": (4, 4),
    "IFCPRODUCTDEFINITIONSHAPE": (3, 3),
    "IFCCOLOURRGB": (4, 4),
    "IFCSURFACESTYLERENDERING": (9, 9),
    "IFCSURFACESTYLE": (3, 3),
    "IFCPRESENTATIONSTYLEASSIGNMENT": (1, 1),
    "IFCSTYLEDITEM": (3, 3),
    "IFCSTYLEDREPRESENTATION": (4, 4),
    "IFCMATERIALDEFINITIONREPRESENTATION": (4, 4),
    "IFCPRESENTATIONLAYERASSIGNMENT": (4, 4),
    "IFCMATERIAL": (1, 3),
    "IFCMATERIALLAYER": (3, 7),
    "IFCMATERIALLAYERSET": (2, 3),
    "IFCMATERIALLAYERSETUSAGE": (4, 5),
    "IFCPROPERTYSET": (5, 5),
    "IFCPROPERTYSINGLEVALUE": (4, 4),
    "IFCELEMENTQUANTITY": (6, 6),
    "IFCQUANTITYLENGTH": (4, 5),
    "IFCQUANTITYAREA": (4, 5),
    "IFCQUANTITYVOLUME": (4, 5),
}

# Entities whose first parameter is a GlobalId.
ROOTED = {
    "IFCPROJECT", "IFCSITE", "IFCBUILDING", "IFCBUILDINGSTOREY", "IFCSPACE", "IFCRELAGGREGATES",
    "IFCRELCONTAINEDINSPATIALSTRUCTURE", "IFCRELVOIDSELEMENT", "IFCRELFILLSELEMENT",
    "IFCRELDEFINESBYPROPERTIES", "IFCRELDEFINESBYTYPE", "IFCRELASSOCIATESMATERIAL", "IFCWALL",
    "IFCWALLSTANDARDCASE", "IFCWALLTYPE", "IFCOPENINGELEMENT", "IFCDOOR", "IFCWINDOW", "IFCSLAB",
    "IFCROOF", "IFCSTAIR", "IFCSTAIRFLIGHT", "IFCPROPERTYSET", "IFCELEMENTQUANTITY",
}

GUID_ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$"
GUID_PATTERN = re.compile(r"^[0-3][0-9A-Za-z_$]{21}$")
# Fixed namespace so that the same key gives the same GlobalId in every run and both schemas.
GUID_NAMESPACE = uuid.uuid5(uuid.NAMESPACE_URL, "corvane-view/samples/house")


def global_id(key):
    """22-character IFC GlobalId (the 128 bits of a name-based UUID in the IFC base-64 alphabet)."""
    n = uuid.uuid5(GUID_NAMESPACE, key).int
    return "".join(GUID_ALPHABET[(n >> (6 * i)) & 63] for i in reversed(range(22)))


class Ref:
    def __init__(self, n):
        self.n = n

    def __str__(self):
        return "#%d" % self.n


class Enum:
    def __init__(self, name):
        self.name = name

    def __str__(self):
        return "." + self.name + "."


class Typed:
    """A typed value inside a select, e.g. IFCLABEL('x')."""

    def __init__(self, type_name, value):
        self.type_name = type_name
        self.value = value

    def __str__(self):
        return "%s(%s)" % (self.type_name, encode(self.value))


DERIVED = object()


def encode_string(text):
    out = []
    wide = []

    def flush_wide():
        if wide:
            out.append("\\X2\\" + "".join("%04X" % ord(c) for c in wide) + "\\X0\\")
            wide.clear()

    for c in text:
        if 0x20 <= ord(c) <= 0x7E:
            flush_wide()
            out.append({"'": "''", "\\": "\\\\"}.get(c, c))
        else:
            assert ord(c) <= 0xFFFF, "only the basic plane is written"
            wide.append(c)
    flush_wide()
    return "'" + "".join(out) + "'"


def encode_real(x):
    if float(x).is_integer() and abs(x) < 1e15:
        return "%d." % int(x)
    text = repr(float(x)).upper()
    if "E" in text and "." not in text.split("E")[0]:
        mantissa, exponent = text.split("E")
        text = mantissa + ".E" + exponent
    return text


def encode(value):
    if value is None:
        return "$"
    if value is DERIVED:
        return "*"
    if isinstance(value, bool):
        return ".T." if value else ".F."
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return encode_real(value)
    if isinstance(value, str):
        return encode_string(value)
    if isinstance(value, (list, tuple)):
        return "(" + ",".join(encode(v) for v in value) + ")"
    return str(value)  # Ref, Enum, Typed


class StepWriter:
    def __init__(self, schema):
        assert schema in ("IFC2X3", "IFC4")
        self.schema = schema
        self.column = 0 if schema == "IFC2X3" else 1
        self.records = []
        self.shared = {}

    def add(self, entity, *params):
        expected = ATTRIBUTE_COUNTS[entity][self.column]
        if expected is None:
            raise ValueError("%s is not an %s entity" % (entity, self.schema))
        if len(params) != expected:
            raise ValueError("%s takes %d parameters in %s, got %d"
                             % (entity, expected, self.schema, len(params)))
        self.records.append("%s(%s)" % (entity, ",".join(encode(p) for p in params)))
        return Ref(len(self.records))

    def add_shared(self, entity, *params):
        """Like add, but identical records are written once."""
        key = (entity, tuple(encode(p) for p in params))
        if key not in self.shared:
            self.shared[key] = self.add(entity, *params)
        return self.shared[key]

    def text(self, header_lines):
        lines = ["ISO-10303-21;"] + header_lines + ["DATA;"]
        lines += ["#%d=%s;" % (i + 1, r) for i, r in enumerate(self.records)]
        lines += ["ENDSEC;", "END-ISO-10303-21;"]
        return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# Checker: reads the finished file text back without using anything of the writer's state.


def split_statements(text):
    """Cuts the exchange structure into statements at ';' outside strings and comments."""
    statements, current, i, n = [], [], 0, len(text)
    while i < n:
        c = text[i]
        if c == "'":
            j = i + 1
            while True:
                if j >= n:
                    raise ValueError("unterminated string")
                if text[j] == "'":
                    if j + 1 < n and text[j + 1] == "'":
                        j += 2
                        continue
                    break
                j += 1
            current.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                raise ValueError("unterminated comment")
            i = j + 2
        elif c == ";":
            statements.append("".join(current).strip())
            current = []
            i += 1
        else:
            current.append(c)
            i += 1
    if "".join(current).strip():
        raise ValueError("text after the last ';': %r" % "".join(current).strip()[:40])
    return statements


def split_params(body):
    """Top-level parameters of 'NAME(...)' without the outer parentheses."""
    params, depth, start, i = [], 0, 0, 0
    while i < len(body):
        c = body[i]
        if c == "'":
            i += 1
            while not (body[i] == "'" and body[i + 1:i + 2] != "'"):
                i += 2 if body[i] == "'" else 1
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth < 0:
                raise ValueError("unbalanced ')'")
        elif c == "," and depth == 0:
            params.append(body[start:i])
            start = i + 1
        i += 1
    if depth != 0:
        raise ValueError("unbalanced '('")
    params.append(body[start:])
    return params


def strip_strings(text):
    return re.sub(r"'(?:[^']|'')*'", "''", text)


RECORD = re.compile(r"^#(\d+)\s*=\s*([A-Z0-9_]+)\((.*)\)$", re.S)


def check_file(text, schema):
    """Returns (entity counts, list of problems)."""
    problems = []
    column = 0 if schema == "IFC2X3" else 1
    if not text.startswith("ISO-10303-21;\n"):
        problems.append("first line is not ISO-10303-21;")
    if not text.rstrip().endswith("END-ISO-10303-21;"):
        problems.append("last statement is not END-ISO-10303-21;")
    try:
        text.encode("ascii")
    except UnicodeEncodeError:
        problems.append("file is not plain ASCII")
    body_lines = [l for l in text.splitlines() if l.strip()]
    for line in body_lines:
        if not (line.endswith(";") or (line.startswith("/*") and line.endswith("*/"))):
            problems.append("line does not end a record with ';': %r" % line[:60])
    try:
        statements = split_statements(text)
    except ValueError as error:
        return {}, problems + [str(error)]
    try:
        data_at = statements.index("DATA")
    except ValueError:
        return {}, problems + ["no DATA section"]
    header = statements[:data_at]
    if header[:2] != ["ISO-10303-21", "HEADER"] or header[-1] != "ENDSEC":
        problems.append("header section is not ISO-10303-21 HEADER ... ENDSEC")
    if "FILE_SCHEMA(('%s'))" % schema not in header:
        problems.append("FILE_SCHEMA is not %s" % schema)
    for keyword, count in (("FILE_DESCRIPTION", 2), ("FILE_NAME", 7), ("FILE_SCHEMA", 1)):
        found = [s for s in header if s.startswith(keyword + "(")]
        if len(found) != 1 or len(split_params(found[0][len(keyword) + 1:-1])) != count:
            problems.append("%s missing or without %d parameters" % (keyword, count))
    data = statements[data_at + 1:]
    if data[-2:] != ["ENDSEC", "END-ISO-10303-21"]:
        problems.append("data section does not end with ENDSEC and END-ISO-10303-21")
    data = data[:-2]

    ids, refs, counts, guids = set(), [], {}, []
    for statement in data:
        m = RECORD.match(statement)
        if not m:
            problems.append("not an instance record: %r" % statement[:60])
            continue
        n, entity, body = int(m.group(1)), m.group(2), m.group(3)
        if n in ids:
            problems.append("#%d defined twice" % n)
        ids.add(n)
        counts[entity] = counts.get(entity, 0) + 1
        expected = ATTRIBUTE_COUNTS.get(entity, (None, None))[column]
        try:
            params = split_params(body)
        except (ValueError, IndexError) as error:
            problems.append("#%d: cannot split parameters: %s" % (n, error))
            continue
        if expected is None:
            problems.append("#%d: %s is not in the %s table" % (n, entity, schema))
        elif len(params) != expected:
            problems.append("#%d: %s has %d parameters, %s wants %d"
                            % (n, entity, len(params), schema, expected))
        refs += [(n, int(r)) for r in re.findall(r"#(\d+)", strip_strings(body))]
        if entity in ROOTED:
            guid = params[0].strip("'")
            if not GUID_PATTERN.match(guid):
                problems.append("#%d: bad GlobalId %r" % (n, guid))
            guids.append(guid)
    for owner, target in refs:
        if target not in ids:
            problems.append("#%d refers to missing #%d" % (owner, target))
    if len(set(guids)) != len(guids):
        problems.append("GlobalIds are not unique")
    return counts, problems

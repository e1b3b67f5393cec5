#!/usr/bin/env python3
"""Writes the bundled sample house as samples/house-ifc4.ifc and samples/house-ifc2x3.ifc,
and a second revision of the IFC4 house as samples/house-ifc4-rev2.ifc.

One description of the house drives both schemas, so the two files hold the same building
with the same GlobalIds. Lengths are millimetres, areas square metres, volumes cubic metres.
The revision is the IFC4 file with a few records edited (see REVISION_CHANGES).

    python3 samples/gen/make_house.py           write the files and check them
    python3 samples/gen/make_house.py --check   check that the committed files are current
"""

import math
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
from step_writer import (DERIVED, RECORD, Enum, StepWriter, Typed, check_file, global_id,
                         split_params)

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.dirname(HERE)
OUTPUTS = {"IFC4": "house-ifc4.ifc", "IFC2X3": "house-ifc2x3.ifc"}
REVISION_OUTPUT = "house-ifc4-rev2.ifc"

# The house: a 10 m x 8 m box of two storeys with 300 mm walls and a gable roof (ridge along X).
LENGTH, WIDTH, THICK = 10000.0, 8000.0, 300.0
STOREY_HEIGHT, SLAB = 3000.0, 200.0
ROOF_RUN, ROOF_RISE = 4.0, 3.0  # pitch as run : rise
OVERHANG, ROOF_THICK = 300.0, 200.0
TIMESTAMP = 1767225600  # 2026-01-01T00:00:00Z, fixed so that the output is reproducible

# Walls: (side, start point, direction, length). South and north run the full length, east and
# west fit between them. Local x runs along the wall, local y across it, centred on the axis.
HALF = THICK / 2
WALLS = [
    ("S", (0.0, HALF), (1.0, 0.0), LENGTH),
    ("E", (LENGTH - HALF, THICK), (0.0, 1.0), WIDTH - 2 * THICK),
    ("N", (LENGTH, WIDTH - HALF), (-1.0, 0.0), LENGTH),
    ("W", (HALF, WIDTH - THICK), (0.0, -1.0), WIDTH - 2 * THICK),
]
SIDE_NAMES = {"S": "south", "E": "east", "N": "north", "W": "west"}

# Openings per storey and wall side: (kind, centre along the wall, width, height, sill).
OPENINGS = {
    0: {
        "S": [("door", 2500.0, 1000.0, 2100.0, 0.0), ("window", 7000.0, 1500.0, 1200.0, 900.0)],
        "E": [("window", 3700.0, 1200.0, 1200.0, 900.0)],
        "N": [("door", 1000.0, 900.0, 2100.0, 0.0), ("window", 3000.0, 1200.0, 1200.0, 900.0)],
        "W": [("window", 4700.0, 1500.0, 1200.0, 900.0)],
    },
    1: {
        "S": [("window", 2500.0, 1200.0, 1200.0, 900.0), ("window", 7000.0, 1200.0, 1200.0, 900.0)],
        "E": [("window", 3700.0, 1200.0, 1200.0, 900.0)],
        "N": [("window", 5000.0, 1200.0, 1200.0, 900.0)],
        "W": [("window", 3700.0, 1200.0, 1200.0, 900.0)],
    },
}

# Straight stair along the north wall, rising towards +X from the ground floor to the first.
STAIR_AT = (1000.0, WIDTH - THICK - 1000.0)
STAIR_WIDTH, RISERS, TREAD = 1000.0, 16, 250.0
RISER = STOREY_HEIGHT / RISERS
STAIR_LANDING = 200.0  # short top landing that reaches into the stairwell

# Spaces: (storey, key, name, long name, reference, x0, y0, x1, y1).
SPACES = [
    (0, "living", "Living room", "Ground floor living room", "0.01", THICK, THICK, 6000.0,
     WIDTH - THICK),
    (0, "kitchen", "K\u00fcche", "Ground floor kitchen", "0.02", 6000.0, THICK, LENGTH - THICK,
     WIDTH - THICK),
    (1, "bedroom", "Bedroom", "First floor bedroom", "1.01", THICK, THICK, LENGTH - THICK,
     WIDTH - THICK),
]
SPACE_HEIGHT = STOREY_HEIGHT - SLAB

STYLES = {  # name: (red, green, blue, transparency)
    "Wall render": (0.93, 0.91, 0.86, 0.0),
    "Roof tiles": (0.62, 0.22, 0.16, 0.0),
    "Glass": (0.65, 0.8, 0.9, 0.6),
    "Timber": (0.55, 0.36, 0.2, 0.0),
    "Concrete": (0.7, 0.7, 0.68, 0.0),
    "Space": (0.45, 0.65, 0.9, 0.8),
}


def r4(x):
    return round(x, 4)


class House:
    def __init__(self, schema):
        self.schema = schema
        self.ifc4 = schema == "IFC4"
        self.w = StepWriter(schema)
        self.layers = {}

    # -- small helpers -------------------------------------------------------------------------

    def add(self, entity, *params):
        return self.w.add(entity, *params)

    def root(self, entity, key, *params):
        """An entity of IfcRoot: GlobalId from the key, then the owner history, then params."""
        return self.add(entity, global_id(key), self.owner, *params)

    def point(self, *coords):
        return self.w.add_shared("IFCCARTESIANPOINT", tuple(float(c) for c in coords))

    def direction(self, *ratios):
        return self.w.add_shared("IFCDIRECTION", tuple(float(c) for c in ratios))

    def axis3(self, loc=(0, 0, 0), axis=None, ref=None):
        return self.w.add_shared("IFCAXIS2PLACEMENT3D", self.point(*loc),
                                 self.direction(*axis) if axis else None,
                                 self.direction(*ref) if ref else None)

    def placement(self, relative_to, loc=(0, 0, 0), axis=None, ref=None):
        return self.add("IFCLOCALPLACEMENT", relative_to, self.axis3(loc, axis, ref))

    def rectangle(self, xdim, ydim, cx=0.0, cy=0.0):
        position = self.w.add_shared("IFCAXIS2PLACEMENT2D", self.point(cx, cy), None)
        return self.w.add_shared("IFCRECTANGLEPROFILEDEF", Enum("AREA"), None, position,
                                 float(xdim), float(ydim))

    def polygon_profile(self, name, points):
        line = self.add("IFCPOLYLINE", [self.point(*p) for p in points + [points[0]]])
        return self.add("IFCARBITRARYCLOSEDPROFILEDEF", Enum("AREA"), name, line)

    def extrusion(self, profile, depth, position=None, style=None):
        solid = self.add("IFCEXTRUDEDAREASOLID", profile, position or self.axis3(),
                         self.direction(0, 0, 1), float(depth))
        if style:
            self.add("IFCSTYLEDITEM", solid, [self.style_refs[style]], None)
        return solid

    def body(self, items, layer=None):
        rep = self.add("IFCSHAPEREPRESENTATION", self.body_ctx, "Body", "SweptSolid", items)
        if layer:
            self.layers.setdefault(layer, []).append(rep)
        return rep

    def shape(self, *reps):
        return self.add("IFCPRODUCTDEFINITIONSHAPE", None, None, list(reps))

    def pset(self, key, name, targets, props):
        values = [self.add("IFCPROPERTYSINGLEVALUE", pname, None, value, None)
                  for pname, value in props]
        pset = self.root("IFCPROPERTYSET", key, name, None, values)
        self.root("IFCRELDEFINESBYPROPERTIES", key + "/rel", None, None, targets, pset)
        return pset

    def quantities(self, key, name, target, lengths=(), areas=(), volumes=()):
        extra = (None,) if self.ifc4 else ()  # IFC4 adds Formula
        qs = [self.add("IFCQUANTITYLENGTH", n, None, None, float(v), *extra) for n, v in lengths]
        qs += [self.add("IFCQUANTITYAREA", n, None, None, r4(v), *extra) for n, v in areas]
        qs += [self.add("IFCQUANTITYVOLUME", n, None, None, r4(v), *extra) for n, v in volumes]
        qto = self.root("IFCELEMENTQUANTITY", key, name, None, None, qs)
        self.root("IFCRELDEFINESBYPROPERTIES", key + "/rel", None, None, [target], qto)

    def aggregate(self, key, whole, parts):
        self.root("IFCRELAGGREGATES", key, None, None, whole, parts)

    # -- the model -----------------------------------------------------------------------------

    def build(self):
        self.make_project()
        self.make_styles_and_materials()
        self.make_spatial_structure()
        self.contained = {0: [], 1: []}
        self.walls, self.doors, self.windows = [], [], []
        for storey in (0, 1):
            self.make_walls(storey)
        self.make_slabs()
        self.make_roof()
        self.make_stair()
        self.make_spaces()
        self.make_relations()
        return self.w

    def make_project(self):
        person = self.add("IFCPERSON", None, "Author", "Sample", None, None, None, None, None)
        org = self.add("IFCORGANIZATION", None, "Corvane View developers", None, None, None)
        pao = self.add("IFCPERSONANDORGANIZATION", person, org, None)
        app = self.add("IFCAPPLICATION", org, "1.0", "Corvane View sample generator",
                       "corvane-samplegen")
        self.owner = self.add("IFCOWNERHISTORY", pao, app, Enum("READWRITE"), Enum("NOCHANGE"),
                              None, None, None, TIMESTAMP)
        units = [
            self.add("IFCSIUNIT", DERIVED, Enum("LENGTHUNIT"), Enum("MILLI"), Enum("METRE")),
            self.add("IFCSIUNIT", DERIVED, Enum("AREAUNIT"), None, Enum("SQUARE_METRE")),
            self.add("IFCSIUNIT", DERIVED, Enum("VOLUMEUNIT"), None, Enum("CUBIC_METRE")),
            self.add("IFCSIUNIT", DERIVED, Enum("PLANEANGLEUNIT"), None, Enum("RADIAN")),
            self.add("IFCSIUNIT", DERIVED, Enum("MASSUNIT"), Enum("KILO"), Enum("GRAM")),
        ]
        unit_assignment = self.add("IFCUNITASSIGNMENT", units)
        north = self.w.add_shared("IFCDIRECTION", (0.0, 1.0))
        self.context = self.add("IFCGEOMETRICREPRESENTATIONCONTEXT", None, "Model", 3, 1.0e-5,
                                self.axis3(), north)
        self.body_ctx = self.add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT", "Body", "Model", DERIVED,
                                 DERIVED, DERIVED, DERIVED, self.context, None,
                                 Enum("MODEL_VIEW"), None)
        self.axis_ctx = self.add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT", "Axis", "Model", DERIVED,
                                 DERIVED, DERIVED, DERIVED, self.context, None,
                                 Enum("GRAPH_VIEW"), None)
        self.project = self.root("IFCPROJECT", "project", "Sample house", "Two-storey sample house",
                                 None, "Corvane View sample house", "Design", [self.context],
                                 unit_assignment)

    def make_styles_and_materials(self):
        self.style_refs = {}
        for name, (red, green, blue, transparency) in STYLES.items():
            colour = self.add("IFCCOLOURRGB", None, red, green, blue)
            rendering = self.add("IFCSURFACESTYLERENDERING", colour, float(transparency), None,
                                 None, None, None, None, None, Enum("NOTDEFINED"))
            style = self.add("IFCSURFACESTYLE", name, Enum("BOTH"), [rendering])
            # IFC4 styled items name the surface style itself; IFC2X3 needs an assignment.
            self.style_refs[name] = style if self.ifc4 else self.add(
                "IFCPRESENTATIONSTYLEASSIGNMENT", [style])

        def material(name, description, category):
            if self.ifc4:
                return self.add("IFCMATERIAL", name, description, category)
            return self.add("IFCMATERIAL", name)

        self.mat = {
            "render": material("Lime render", "Exterior render", "Plaster"),
            "brick": material("Clay brick", "Load-bearing masonry", "Masonry"),
            "plaster": material("Gypsum plaster", "Interior plaster", "Plaster"),
            "concrete": material("Concrete C25/30", "Reinforced concrete", "Concrete"),
            "timber": material("Oak", "Solid timber", "Wood"),
            "glass": material("Float glass", "Double glazing", "Glass"),
            "tiles": material("Roof tiles", "Clay roof tiles", "Ceramic"),
        }
        # Concrete gets its colour from its material definition, not from a styled item.
        styled = self.add("IFCSTYLEDITEM", None, [self.style_refs["Concrete"]], None)
        styled_rep = self.add("IFCSTYLEDREPRESENTATION", self.context, None, None, [styled])
        self.add("IFCMATERIALDEFINITIONREPRESENTATION", None, None, [styled_rep],
                 self.mat["concrete"])

        layers = []
        for key, thickness in (("render", 20.0), ("brick", 240.0), ("plaster", 40.0)):
            extra = (None, None, None, None) if self.ifc4 else ()
            layers.append(self.add("IFCMATERIALLAYER", self.mat[key], thickness, None, *extra))
        extra = (None,) if self.ifc4 else ()
        self.layer_set = self.add("IFCMATERIALLAYERSET", layers, "Exterior wall 300", *extra)
        extra = (None,) if self.ifc4 else ()
        self.layer_usage = self.add("IFCMATERIALLAYERSETUSAGE", self.layer_set, Enum("AXIS2"),
                                    Enum("POSITIVE"), -HALF, *extra)

    def make_spatial_structure(self):
        self.site_place = self.placement(None)
        self.site = self.root("IFCSITE", "site", "Site", None, None, self.site_place, None, None,
                              Enum("ELEMENT"), None, None, 0.0, None, None)
        building_place = self.placement(self.site_place)
        self.building = self.root("IFCBUILDING", "building", "Sample house", None, None,
                                  building_place, None, "Two-storey house", Enum("ELEMENT"), 0.0,
                                  None, None)
        self.storeys, self.storey_place = [], []
        for i, name in enumerate(("Ground floor", "First floor")):
            elevation = i * STOREY_HEIGHT
            place = self.placement(building_place, (0, 0, elevation))
            self.storey_place.append(place)
            self.storeys.append(self.root("IFCBUILDINGSTOREY", "storey/%d" % i, name, None, None,
                                          place, None, None, Enum("ELEMENT"), elevation))
        self.aggregate("agg/project", self.project, [self.site])
        self.aggregate("agg/site", self.site, [self.building])
        self.aggregate("agg/building", self.building, self.storeys)

    def make_walls(self, storey):
        wall_entity = "IFCWALL" if self.ifc4 else "IFCWALLSTANDARDCASE"
        for side, (sx, sy), (dx, dy), length in WALLS:
            key = "wall/%d/%s" % (storey, side)
            place = self.placement(self.storey_place[storey], (sx, sy, 0), None, (dx, dy, 0))
            axis_line = self.add("IFCPOLYLINE", [self.point(0, 0), self.point(length, 0)])
            axis_rep = self.add("IFCSHAPEREPRESENTATION", self.axis_ctx, "Axis", "Curve2D",
                                [axis_line])
            items = [self.extrusion(self.rectangle(length, THICK, length / 2, 0), STOREY_HEIGHT,
                                    style="Wall render")]
            gable_area = 0.0
            if storey == 1 and side in "EW":
                items.append(self.gable(length))
                gable_area = WIDTH * (WIDTH / 2 * ROOF_RISE / ROOF_RUN) / 2 / 1e6
            shape = self.shape(axis_rep, self.body(items, "A-WALL"))
            name = "%s %s wall" % (("Ground floor", "First floor")[storey], SIDE_NAMES[side])
            tag = "W-%02d-%s" % (storey, side)
            extra = (Enum("SOLIDWALL"),) if self.ifc4 else ()
            wall = self.root(wall_entity, key, name, None, None, place, shape, tag, *extra)
            self.walls.append(wall)
            self.contained[storey].append(wall)

            cut_area = 0.0
            for n, opening in enumerate(OPENINGS[storey][side]):
                cut_area += self.make_opening(storey, side, n, wall, place, opening)
            gross_area = length * STOREY_HEIGHT / 1e6 + gable_area
            self.quantities(key + "/qto", "Qto_WallBaseQuantities", wall,
                            lengths=[("Length", length), ("Width", THICK),
                                     ("Height", STOREY_HEIGHT)],
                            areas=[("GrossSideArea", gross_area),
                                   ("NetSideArea", gross_area - cut_area)],
                            volumes=[("GrossVolume", gross_area * THICK / 1e3),
                                     ("NetVolume", (gross_area - cut_area) * THICK / 1e3)])

    def gable(self, length):
        """Triangle over an end wall up to the underside of the roof, in the wall's own frame."""
        rise = WIDTH / 2 * ROOF_RISE / ROOF_RUN
        margin = (WIDTH - length) / 2  # the triangle spans the full width of the house
        profile = self.polygon_profile("Gable", [
            (-margin, STOREY_HEIGHT), (length + margin, STOREY_HEIGHT),
            (length / 2, STOREY_HEIGHT + rise)])
        # Profile in the wall's x-z plane, extruded across the wall's thickness.
        position = self.axis3((0, HALF, 0), (0, -1, 0), (1, 0, 0))
        return self.extrusion(profile, THICK, position, style="Wall render")

    def make_opening(self, storey, side, n, wall, wall_place, opening):
        kind, centre, width, height, sill = opening
        key = "%s/%d/%s/%d" % (kind, storey, side, n)
        place = self.placement(wall_place, (centre, 0, sill))
        cut = self.extrusion(self.rectangle(width, THICK + 40, 0, 0), height)
        extra = (Enum("OPENING"),) if self.ifc4 else ()
        label = "%s %d-%s-%d" % (kind.capitalize(), storey, side, n + 1)
        hole = self.root("IFCOPENINGELEMENT", key + "/opening", "Opening for " + label, None, None,
                         place, self.shape(self.body([cut])), None, *extra)
        self.root("IFCRELVOIDSELEMENT", key + "/voids", None, None, wall, hole)

        fill_place = self.placement(place)
        if kind == "door":
            leaf = self.extrusion(self.rectangle(width, 60, 0, 0), height, style="Timber")
            shape = self.shape(self.body([leaf], "A-DOOR"))
            extra = (Enum("DOOR"), Enum("SINGLE_SWING_LEFT"), None) if self.ifc4 else ()
            name = "Front door" if side == "S" else "Back door"
            fill = self.root("IFCDOOR", key, name, None, None, fill_place, shape, label,
                             height, width, *extra)
            self.doors.append(fill)
        else:
            pane = self.extrusion(self.rectangle(width, 100, 0, 0), height, style="Glass")
            shape = self.shape(self.body([pane], "A-GLAZ"))
            extra = (Enum("WINDOW"), Enum("SINGLE_PANEL"), None) if self.ifc4 else ()
            fill = self.root("IFCWINDOW", key, label, None, None, fill_place,
                             shape, label, height, width, *extra)
            self.windows.append(fill)
        self.root("IFCRELFILLSELEMENT", key + "/fills", None, None, hole, fill)
        self.contained[storey].append(fill)
        return width * height / 1e6

    def make_slabs(self):
        self.floor_slabs = []
        spans = [(0.0, 0.0, LENGTH, WIDTH), (THICK, THICK, LENGTH - THICK, WIDTH - THICK)]
        for storey, (x0, y0, x1, y1) in enumerate(spans):
            key = "slab/%d" % storey
            place = self.placement(self.storey_place[storey], (0, 0, -SLAB))
            profile = self.rectangle(x1 - x0, y1 - y0, (x0 + x1) / 2, (y0 + y1) / 2)
            shape = self.shape(self.body([self.extrusion(profile, SLAB)], "A-SLAB"))
            name = ("Ground floor slab", "First floor slab")[storey]
            slab = self.root("IFCSLAB", key, name, None, None, place, shape, "S-%02d" % storey,
                             Enum("FLOOR"))
            self.floor_slabs.append(slab)
            self.contained[storey].append(slab)
            area = (x1 - x0) * (y1 - y0) / 1e6
            net = area
            if storey == 1:
                net -= self.make_stairwell(slab, place)
            self.quantities(key + "/qto", "Qto_SlabBaseQuantities", slab,
                            lengths=[("Width", SLAB)],
                            areas=[("GrossArea", area), ("NetArea", net)],
                            volumes=[("GrossVolume", area * SLAB / 1e3),
                                     ("NetVolume", net * SLAB / 1e3)])

    def make_stairwell(self, slab, slab_place):
        run = (RISERS - 1) * TREAD + STAIR_LANDING
        x0, y0 = STAIR_AT
        centre = (x0 + run / 2, y0 + STAIR_WIDTH / 2, -10)
        place = self.placement(slab_place, centre)
        cut = self.extrusion(self.rectangle(run, STAIR_WIDTH), SLAB + 20)
        extra = (Enum("OPENING"),) if self.ifc4 else ()
        hole = self.root("IFCOPENINGELEMENT", "stairwell/opening", "Stairwell", None, None,
                         place, self.shape(self.body([cut])), None, *extra)
        self.root("IFCRELVOIDSELEMENT", "stairwell/voids", None, None, slab, hole)
        return run * STAIR_WIDTH / 1e6

    def make_roof(self):
        storey = 1
        place = self.placement(self.storey_place[storey])
        # Each roof plane rises from the eave (outside the wall by the overhang) to the ridge.
        run = WIDTH / 2 + OVERHANG
        slope = run * math.hypot(ROOF_RUN, ROOF_RISE) / ROOF_RUN
        eave_z = STOREY_HEIGHT - OVERHANG * ROOF_RISE / ROOF_RUN
        profile = self.rectangle(LENGTH + 2 * OVERHANG, slope, (LENGTH + 2 * OVERHANG) / 2,
                                 slope / 2)
        planes = [
            ("S", (-OVERHANG, -OVERHANG, eave_z), (0, -ROOF_RISE, ROOF_RUN), (1, 0, 0)),
            ("N", (LENGTH + OVERHANG, WIDTH + OVERHANG, eave_z), (0, ROOF_RISE, ROOF_RUN),
             (-1, 0, 0)),
        ]
        self.roof_slabs = []
        for side, loc, axis, ref in planes:
            slab_place = self.placement(place, loc, axis, ref)
            shape = self.shape(self.body([self.extrusion(profile, ROOF_THICK, style="Roof tiles")],
                                         "A-ROOF"))
            name = "Roof %s slope" % SIDE_NAMES[side]
            self.roof_slabs.append(self.root("IFCSLAB", "roof/" + side, name, None, None,
                                             slab_place, shape, "R-" + side, Enum("ROOF")))
        self.roof = self.root("IFCROOF", "roof", "Gable roof", None, None, place, None, "R",
                              Enum("GABLE_ROOF"))
        self.aggregate("agg/roof", self.roof, self.roof_slabs)
        self.contained[storey].append(self.roof)

    def make_stair(self):
        place = self.placement(self.storey_place[0], (STAIR_AT[0], STAIR_AT[1], 0))
        # Side profile of the flight (x along the run, y up): risers and treads on top, a
        # straight soffit below, extruded across the stair's width.
        top = (RISERS - 1) * TREAD
        points = [(0.0, 0.0)]
        for i in range(RISERS):
            points.append((i * TREAD, (i + 1) * RISER))
            if i < RISERS - 1:
                points.append(((i + 1) * TREAD, (i + 1) * RISER))
        points += [(top + STAIR_LANDING, STOREY_HEIGHT),
                   (top + STAIR_LANDING, STOREY_HEIGHT - SLAB), (400.0, 0.0)]
        profile = self.polygon_profile("Flight", points)
        position = self.axis3((0, STAIR_WIDTH, 0), (0, -1, 0), (1, 0, 0))
        solid = self.extrusion(profile, STAIR_WIDTH, position)
        flight_place = self.placement(place)
        shape = self.shape(self.body([solid], "A-STAIR"))
        extra = (Enum("STRAIGHT"),) if self.ifc4 else ()
        self.flight = self.root("IFCSTAIRFLIGHT", "stair/flight", "Stair flight", None, None,
                                flight_place, shape, "ST-1", RISERS, RISERS - 1, RISER, TREAD,
                                *extra)
        shape_enum = Enum("STRAIGHT_RUN_STAIR")
        self.stair = self.root("IFCSTAIR", "stair", "Stair", None, None, place, None, "ST",
                               shape_enum)
        self.aggregate("agg/stair", self.stair, [self.flight])
        self.contained[0].append(self.stair)

    def make_spaces(self):
        self.spaces = {0: [], 1: []}
        for storey, key, name, long_name, ref, x0, y0, x1, y1 in SPACES:
            place = self.placement(self.storey_place[storey], (x0, y0, 0))
            profile = self.rectangle(x1 - x0, y1 - y0, (x1 - x0) / 2, (y1 - y0) / 2)
            shape = self.shape(self.body([self.extrusion(profile, SPACE_HEIGHT, style="Space")]))
            kind = Enum("SPACE") if self.ifc4 else Enum("INTERNAL")
            space = self.root("IFCSPACE", "space/" + key, name, None, None, place, shape,
                              long_name, Enum("ELEMENT"), kind, None)
            self.spaces[storey].append(space)
            area = (x1 - x0) * (y1 - y0) / 1e6
            self.pset("space/%s/pset" % key, "Pset_SpaceCommon", [space], [
                ("Reference", Typed("IFCIDENTIFIER", ref)),
                ("IsExternal", Typed("IFCBOOLEAN", False)),
                ("HandicapAccessible", Typed("IFCBOOLEAN", storey == 0)),
            ])
            self.quantities("space/%s/qto" % key, "Qto_SpaceBaseQuantities", space,
                            lengths=[("Height", SPACE_HEIGHT)],
                            areas=[("NetFloorArea", area)],
                            volumes=[("NetVolume", area * SPACE_HEIGHT / 1e3)])
        for storey in (0, 1):
            self.aggregate("agg/storey/%d" % storey, self.storeys[storey], self.spaces[storey])

    def make_relations(self):
        for storey in (0, 1):
            self.root("IFCRELCONTAINEDINSPATIALSTRUCTURE", "contained/%d" % storey, None, None,
                      self.contained[storey], self.storeys[storey])

        wall_type = self.root("IFCWALLTYPE", "walltype", "Exterior wall 300", None, None, None,
                              None, "EW-300", "Exterior wall",
                              Enum("SOLIDWALL" if self.ifc4 else "STANDARD"))
        self.root("IFCRELDEFINESBYTYPE", "walltype/rel", None, None, self.walls, wall_type)

        for key, targets, material in (
                ("walltype", [wall_type], self.layer_set),
                ("walls", self.walls, self.layer_usage),
                ("concrete", self.floor_slabs + [self.stair, self.flight], self.mat["concrete"]),
                ("roof", self.roof_slabs, self.mat["tiles"]),
                ("doors", self.doors, self.mat["timber"]),
                ("windows", self.windows, self.mat["glass"])):
            self.root("IFCRELASSOCIATESMATERIAL", "material/" + key, None, None, targets, material)

        u = "IFCTHERMALTRANSMITTANCEMEASURE"
        self.pset("building/pset", "Pset_BuildingCommon", [self.building], [
            ("Reference", Typed("IFCIDENTIFIER", "H-1")),
            ("NumberOfStoreys", Typed("IFCINTEGER", 2)),
            ("YearOfConstruction", Typed("IFCLABEL", "2026")),
        ])
        self.pset("building/energy", "Sample_EnergyData", [self.building], [
            ("EnergyClass", Typed("IFCLABEL", "A")),
            ("HeatingDemand", Typed("IFCREAL", 42.5)),
            ("Description", Typed("IFCTEXT", "Values for testing only")),
        ])
        self.pset("walls/pset", "Pset_WallCommon", self.walls, [
            ("Reference", Typed("IFCIDENTIFIER", "EW-300")),
            ("IsExternal", Typed("IFCBOOLEAN", True)),
            ("LoadBearing", Typed("IFCBOOLEAN", True)),
            ("Combustible", Typed("IFCBOOLEAN", False)),
            ("FireRating", Typed("IFCLABEL", "REI 90")),
            ("ThermalTransmittance", Typed(u, 0.24)),
        ])
        self.pset("slabs/pset", "Pset_SlabCommon", self.floor_slabs, [
            ("Reference", Typed("IFCIDENTIFIER", "FS-200")),
            ("IsExternal", Typed("IFCBOOLEAN", False)),
            ("LoadBearing", Typed("IFCBOOLEAN", True)),
            ("FireRating", Typed("IFCLABEL", "REI 60")),
        ])
        self.pset("roofslabs/pset", "Pset_SlabCommon", self.roof_slabs, [
            ("Reference", Typed("IFCIDENTIFIER", "RS-200")),
            ("IsExternal", Typed("IFCBOOLEAN", True)),
            ("PitchAngle", Typed("IFCPLANEANGLEMEASURE", math.atan2(ROOF_RISE, ROOF_RUN))),
            ("ThermalTransmittance", Typed(u, 0.18)),
        ])
        self.pset("roof/pset", "Pset_RoofCommon", [self.roof], [
            ("Reference", Typed("IFCIDENTIFIER", "GR-1")),
            ("IsExternal", Typed("IFCBOOLEAN", True)),
            ("ProjectedArea", Typed("IFCAREAMEASURE", (LENGTH + 2 * OVERHANG)
                                    * (WIDTH + 2 * OVERHANG) / 1e6)),
        ])
        self.pset("doors/pset", "Pset_DoorCommon", self.doors, [
            ("IsExternal", Typed("IFCBOOLEAN", True)),
            ("FireRating", Typed("IFCLABEL", "EI 30")),
            ("ThermalTransmittance", Typed(u, 1.3)),
        ])
        self.pset("windows/pset", "Pset_WindowCommon", self.windows, [
            ("IsExternal", Typed("IFCBOOLEAN", True)),
            ("ThermalTransmittance", Typed(u, 1.1)),
            ("GlazingAreaFraction", Typed("IFCPOSITIVERATIOMEASURE", 0.7)),
        ])
        self.pset("stair/pset", "Pset_StairCommon", [self.stair], [
            ("NumberOfRiser", Typed("IFCCOUNTMEASURE", RISERS)),
            ("NumberOfTreads", Typed("IFCCOUNTMEASURE", RISERS - 1)),
            ("RiserHeight", Typed("IFCPOSITIVELENGTHMEASURE", RISER)),
            ("TreadLength", Typed("IFCPOSITIVELENGTHMEASURE", TREAD)),
        ])

        for name, reps in self.layers.items():
            self.add("IFCPRESENTATIONLAYERASSIGNMENT", name, None, reps, None)


# The second revision differs from the IFC4 house in exactly four products; nothing else
# (hosts, openings, storeys) changes, so a comparison flags these four only.
REVISION_CHANGES = [
    "the first-floor south wall's body moves 200 mm along the wall (its extrusion's position);"
    " its placement, openings and windows stay",
    "the front door's FireRating becomes EI 60",
    "the back door is deleted (its opening stays)",
    "a window is added to the first floor, contained in the storey without an opening",
]


class Revision:
    """The records of a finished file, edited in place; new records go after the last."""

    def __init__(self, text):
        head, _, rest = text.partition("DATA;\n")
        self.head = head
        self.records = {}
        for line in rest.splitlines():
            m = RECORD.match(line.rstrip(";"))
            if m:
                self.records[int(m.group(1))] = "%s(%s)" % (m.group(2), m.group(3))

    def params(self, n):
        body = self.records[n]
        return split_params(body[body.index("(") + 1:-1])

    def set_param(self, n, i, value):
        body = self.records[n]
        name = body[:body.index("(")]
        params = self.params(n)
        params[i] = value
        self.records[n] = "%s(%s)" % (name, ",".join(params))

    def by_global_id(self, key):
        quoted = "('%s'," % global_id(key)
        found = [n for n, body in self.records.items() if quoted in body]
        assert len(found) == 1, key
        return found[0]

    def add(self, body):
        n = max(self.records) + 1
        self.records[n] = body
        return n

    def delete(self, n):
        """Removes the record and every list entry that names it."""
        del self.records[n]
        ref = re.compile(r"#%d(?![0-9])" % n)
        for m, body in self.records.items():
            if ref.search(body):
                body = re.sub(r",#%d(?=[,)])" % n, "", body)
                body = re.sub(r"\(#%d," % n, "(", body)
                assert not ref.search(body), "#%d still names #%d" % (m, n)
                self.records[m] = body

    def body_item(self, product):
        """The first item of the product's Body representation and that representation."""
        shape = int(self.params(product)[6][1:])
        for rep in self.params(shape)[2].strip("()").split(","):
            if self.params(int(rep[1:]))[1] == "'Body'":
                rep = int(rep[1:])
                return int(self.params(rep)[3].strip("()").split(",")[0][1:]), rep
        raise AssertionError("no Body representation")

    def text(self, file_name):
        head = self.head.replace("'%s'" % OUTPUTS["IFC4"], "'%s'" % file_name)
        lines = ["#%d=%s;" % (n, body) for n, body in sorted(self.records.items())]
        return head + "DATA;\n" + "\n".join(lines) + "\nENDSEC;\nEND-ISO-10303-21;\n"


def render_revision(ifc4_text):
    rev = Revision(ifc4_text)
    # 1. The wall's body moves; a new position, since the default one is shared.
    solid, _ = rev.body_item(rev.by_global_id("wall/1/S"))
    point = rev.add("IFCCARTESIANPOINT((200.,0.,0.))")
    rev.set_param(solid, 1, "#%d" % rev.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % point))
    # 2. The doors' property set now types the front door only.
    fire = [n for n, b in rev.records.items() if b == "IFCPROPERTYSINGLEVALUE('FireRating',$,"
            "IFCLABEL('EI 30'),$)"]
    assert len(fire) == 1
    rev.records[fire[0]] = rev.records[fire[0]].replace("'EI 30'", "'EI 60'")
    # 3. The back door and its fills relation go.
    rev.delete(rev.by_global_id("door/0/N/0/fills"))
    rev.delete(rev.by_global_id("door/0/N/0"))
    # 4. A window of the first floor's kind, free in the bedroom, contained in the storey.
    model_solid, model_rep = rev.body_item(rev.by_global_id("window/1/S/0"))
    new_solid = rev.add(rev.records[model_solid])
    styled = [n for n, b in rev.records.items()
              if b.startswith("IFCSTYLEDITEM(#%d," % model_solid)]
    assert len(styled) == 1
    rev.add(rev.records[styled[0]].replace("#%d," % model_solid, "#%d," % new_solid, 1))
    rep = rev.add(rev.records[model_rep].replace("(#%d)" % model_solid, "(#%d)" % new_solid))
    layer = [n for n, b in rev.records.items()
             if b.startswith("IFCPRESENTATIONLAYERASSIGNMENT('A-GLAZ'")]
    rev.set_param(layer[0], 2, rev.params(layer[0])[2][:-1] + ",#%d)" % rep)
    storey_place = rev.params(rev.by_global_id("storey/1"))[5]
    point = rev.add("IFCCARTESIANPOINT((5000.,4000.,900.))")
    axis = rev.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % point)
    place = rev.add("IFCLOCALPLACEMENT(%s,#%d)" % (storey_place, axis))
    shape = rev.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#%d))" % rep)
    owner = rev.params(rev.by_global_id("window/1/S/0"))[1]
    window = rev.add("IFCWINDOW('%s',%s,'Window 1-added',$,$,#%d,#%d,'Window 1-added',1200.,"
                     "1200.,.WINDOW.,.SINGLE_PANEL.,$)" % (global_id("window/1/added"), owner,
                                                          place, shape))
    contained = rev.by_global_id("contained/1")
    rev.set_param(contained, 4, rev.params(contained)[4][:-1] + ",#%d)" % window)
    return rev.text(REVISION_OUTPUT)


def header(schema, file_name):
    view = ("ViewDefinition [ReferenceView_V1.2]" if schema == "IFC4"
            else "ViewDefinition [CoordinationView_V2.0]")
    # Deliberately no ';' or quote inside the comment, so that simple record cutters cope.
    return [
        "/* generated from samples/gen/make_house.py by python3, do not edit */",
        "/* Sample house written for Corvane View, free to use (CC0 1.0), see samples/README.md */",
        "HEADER;",
        "FILE_DESCRIPTION(('%s'),'2;1');" % view,
        "FILE_NAME('%s','2026-01-01T00:00:00',('Corvane View developers'),"
        "('Corvane View'),'make_house.py','Corvane View sample generator','');" % file_name,
        "FILE_SCHEMA(('%s'));" % schema,
        "ENDSEC;",
    ]


def render(schema):
    writer = House(schema).build()
    return writer.text(header(schema, OUTPUTS[schema]))


def report(schema, counts):
    wall = "IFCWALL" if schema == "IFC4" else "IFCWALLSTANDARDCASE"
    keys = [wall, "IFCOPENINGELEMENT", "IFCDOOR", "IFCWINDOW", "IFCSLAB", "IFCROOF", "IFCSTAIR",
            "IFCSTAIRFLIGHT", "IFCBUILDINGSTOREY", "IFCSPACE", "IFCPROPERTYSET",
            "IFCELEMENTQUANTITY", "IFCPROPERTYSINGLEVALUE", "IFCPRESENTATIONLAYERASSIGNMENT",
            "IFCMATERIAL", "IFCSTYLEDITEM"]
    summary = ", ".join("%s %d" % (k, counts.get(k, 0)) for k in keys)
    print("%s: %d records; %s" % (schema, sum(counts.values()), summary))


def write_or_check(file_name, text, schema, check_only, expected=None):
    """Checks the text (and the committed file with --check, else writes it); True when sound."""
    path = os.path.join(SAMPLES, file_name)
    counts, problems = check_file(text, schema)
    if len(text.encode("ascii")) >= 60 * 1024:
        problems.append("%s is %d bytes, above 60 KB" % (file_name, len(text)))
    for entity, count in (expected or {}).items():
        if counts.get(entity, 0) != count:
            problems.append("%s has %d %s, not %d" % (file_name, counts.get(entity, 0), entity,
                                                      count))
    if check_only:
        with open(path, "r", encoding="ascii", newline="") as f:
            if f.read() != text:
                problems.append("%s is not what the generator writes; run it again" % path)
    else:
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
    for p in problems:
        print("%s: %s" % (file_name, p), file=sys.stderr)
    report(schema, counts)
    return not problems


def main(argv):
    check_only = "--check" in argv[1:]
    sound = True
    texts = {}
    for schema, file_name in OUTPUTS.items():
        texts[schema] = render(schema)
        sound = write_or_check(file_name, texts[schema], schema, check_only) and sound
    # One door fewer, one window more; the checker's reference test catches a dangling one.
    sound = write_or_check(REVISION_OUTPUT, render_revision(texts["IFC4"]), "IFC4", check_only,
                           {"IFCDOOR": 1, "IFCWINDOW": 10, "IFCRELFILLSELEMENT": 10}) and sound
    return 0 if sound else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

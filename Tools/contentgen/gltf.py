"""A small glTF 2.0 binary (.glb) writer and reader.

Positions are written in engine axes and units (centimetres, X forward, Y right, Z up): the loader takes
them as they stand. Triangles wind so that (b - a) x (c - a) of the stored coordinates points along the
stored normal, out of the solid. Each mesh primitive is one material slot; the glTF material's name is the
slot name and its extras hold the slot's default material as an object path.
"""

import json
import struct

GLB_MAGIC = 0x46546C67
CHUNK_JSON = 0x4E4F534A
CHUNK_BIN = 0x004E4942
FLOAT, UNSIGNED_BYTE, UNSIGNED_SHORT, UNSIGNED_INT = 5126, 5121, 5123, 5125
COMPONENT_SIZE = {FLOAT: 4, UNSIGNED_BYTE: 1, UNSIGNED_SHORT: 2, UNSIGNED_INT: 4}
COMPONENT_FORMAT = {FLOAT: "f", UNSIGNED_BYTE: "B", UNSIGNED_SHORT: "H", UNSIGNED_INT: "I"}
TYPE_WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


class Document:
    """Collects the objects of one glTF asset and packs them into a .glb."""

    def __init__(self):
        self.gltf = {"asset": {"version": "2.0", "generator": "VellicorHD content generator"},
                     "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "buffers": [], "bufferViews": [],
                     "accessors": []}
        self.bin = bytearray()

    def _list(self, key):
        return self.gltf.setdefault(key, [])

    def accessor(self, rows, component, kind, target=None, bounds=False):
        """Appends rows (tuples, or numbers for scalars) as one accessor in its own buffer view."""
        width = TYPE_WIDTH[kind]
        flat = [v for row in rows for v in row] if width > 1 else list(rows)
        data = struct.pack(f"<{len(flat)}{COMPONENT_FORMAT[component]}", *flat)
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.gltf["bufferViews"].append(view)
        acc = {"bufferView": len(self.gltf["bufferViews"]) - 1, "componentType": component, "count": len(rows),
               "type": kind}
        if bounds:
            columns = list(zip(*rows)) if width > 1 else [rows]
            acc["min"] = [min(c) for c in columns]
            acc["max"] = [max(c) for c in columns]
        self.gltf["accessors"].append(acc)
        return len(self.gltf["accessors"]) - 1

    def node(self, name, translation=None, children=None, mesh=None, skin=None, root=False):
        node = {"name": name}
        if translation and any(translation):
            node["translation"] = [float(t) for t in translation]
        if children:
            node["children"] = children
        if mesh is not None:
            node["mesh"] = mesh
        if skin is not None:
            node["skin"] = skin
        self.gltf["nodes"].append(node)
        index = len(self.gltf["nodes"]) - 1
        if root:
            self.gltf["scenes"][0]["nodes"].append(index)
        return index

    def mesh(self, name, geometry, slots, skinned=False):
        """A mesh of one primitive per slot that holds triangles; slots are (name, material path), in order; a
        slot named None gives a primitive without a material (a collision hull). A skinned mesh binds each
        vertex to its one joint."""
        primitives = []
        materials = self._list("materials")
        for slot_name, material in slots:
            part = geometry.parts.get(slot_name)
            if part is None or not part.indices:
                continue
            attributes = {"POSITION": self.accessor(part.positions, FLOAT, "VEC3", ARRAY_BUFFER, bounds=True),
                          "NORMAL": self.accessor(part.normals, FLOAT, "VEC3", ARRAY_BUFFER)}
            if skinned:
                attributes["JOINTS_0"] = self.accessor([(j, 0, 0, 0) for j in part.joints], UNSIGNED_BYTE,
                                                       "VEC4", ARRAY_BUFFER)
                attributes["WEIGHTS_0"] = self.accessor([(1.0, 0.0, 0.0, 0.0)] * len(part.joints), FLOAT, "VEC4",
                                                        ARRAY_BUFFER)
            primitive = {"attributes": attributes,
                         "indices": self.accessor(part.indices, UNSIGNED_SHORT, "SCALAR", ELEMENT_ARRAY_BUFFER),
                         "mode": 4}
            if slot_name is not None:
                entry = {"name": slot_name}
                if material:
                    entry["extras"] = {"material": material}
                materials.append(entry)
                primitive["material"] = len(materials) - 1
            primitives.append(primitive)
        self._list("meshes").append({"name": name, "primitives": primitives})
        return len(self.gltf["meshes"]) - 1

    def skin(self, joints, inverse_bind=None, skeleton=None):
        skin = {"joints": joints}
        if inverse_bind is not None:
            skin["inverseBindMatrices"] = self.accessor(inverse_bind, FLOAT, "MAT4")
        if skeleton is not None:
            skin["skeleton"] = skeleton
        self._list("skins").append(skin)
        return len(self.gltf["skins"]) - 1

    def animation(self, name, tracks):
        """tracks: (node index, path "rotation" or "translation", key times, key values), sampled linearly."""
        samplers, channels = [], []
        for node, path, times, values in tracks:
            kind = "VEC4" if path == "rotation" else "VEC3"
            samplers.append({"input": self.accessor(times, FLOAT, "SCALAR", bounds=True),
                             "output": self.accessor(values, FLOAT, kind), "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self._list("animations").append({"name": name, "samplers": samplers, "channels": channels})

    def glb(self):
        self.gltf["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.gltf, separators=(",", ":")).encode("utf-8")
        text += b" " * (-len(text) % 4)
        data = bytes(self.bin) + b"\0" * (-len(self.bin) % 4)
        total = 12 + 8 + len(text) + 8 + len(data)
        return (struct.pack("<III", GLB_MAGIC, 2, total) + struct.pack("<II", len(text), CHUNK_JSON) + text
                + struct.pack("<II", len(data), CHUNK_BIN) + data)


def read_glb(data):
    """Parses and validates a .glb: header, a JSON chunk, a BIN chunk, every accessor inside its buffer view
    and every view inside the buffer, index values inside their primitive's vertex count. Returns
    (the glTF object, the binary chunk); raises ValueError naming the first fault."""
    if len(data) < 28:
        raise ValueError("shorter than a glb header")
    magic, version, total = struct.unpack_from("<III", data, 0)
    if magic != GLB_MAGIC or version != 2 or total != len(data):
        raise ValueError("bad glb header")
    json_length, json_type = struct.unpack_from("<II", data, 12)
    if json_type != CHUNK_JSON or 20 + json_length > len(data):
        raise ValueError("the first chunk is not JSON")
    gltf = json.loads(data[20:20 + json_length].decode("utf-8"))
    offset = 20 + json_length
    bin_length, bin_type = struct.unpack_from("<II", data, offset)
    if bin_type != CHUNK_BIN or offset + 8 + bin_length != len(data):
        raise ValueError("the second chunk is not BIN")
    blob = data[offset + 8:]
    if gltf.get("asset", {}).get("version") != "2.0":
        raise ValueError("not glTF 2.0")
    if len(gltf.get("buffers", [])) != 1 or gltf["buffers"][0]["byteLength"] > len(blob):
        raise ValueError("the buffer does not fit the BIN chunk")
    for view in gltf.get("bufferViews", []):
        if view.get("byteOffset", 0) + view["byteLength"] > gltf["buffers"][0]["byteLength"]:
            raise ValueError("a buffer view runs past the buffer")
    for acc in gltf.get("accessors", []):
        view = gltf["bufferViews"][acc["bufferView"]]
        size = COMPONENT_SIZE[acc["componentType"]] * TYPE_WIDTH[acc["type"]] * acc["count"]
        if acc.get("byteOffset", 0) + size > view["byteLength"]:
            raise ValueError("an accessor runs past its buffer view")
    for mesh in gltf.get("meshes", []):
        for primitive in mesh["primitives"]:
            count = gltf["accessors"][primitive["attributes"]["POSITION"]]["count"]
            if "indices" in primitive and max(accessor_values(gltf, blob, primitive["indices"])) >= count:
                raise ValueError(f"mesh {mesh.get('name')}: an index past the vertices")
    return gltf, blob


def accessor_values(gltf, blob, index):
    """The values of an accessor as a flat list."""
    acc = gltf["accessors"][index]
    view = gltf["bufferViews"][acc["bufferView"]]
    n = TYPE_WIDTH[acc["type"]] * acc["count"]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    return list(struct.unpack_from(f"<{n}{COMPONENT_FORMAT[acc['componentType']]}", blob, start))

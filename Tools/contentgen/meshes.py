"""Models with named material slots, written as static or skinned glTF files, and the object-path mapping."""

from .gltf import Document
from .shapes import Geometry


def object_file(object_path, ext):
    """The file of an object path: "/Game/A/B/N.N" is Content/A/B/N.<ext>."""
    assert object_path.startswith("/Game/"), object_path
    package, name = object_path.split(".", 1)
    assert package.rsplit("/", 1)[1] == name, object_path
    return f"Content/{package[len('/Game/'):]}.{ext}"


class Model(Geometry):
    """Geometry whose slots are named; materials maps each slot name to its default material's path."""

    def __init__(self, materials):
        super().__init__()
        self.materials = materials

    def slots(self):
        return [(name, self.materials[name]) for name in self.parts]

    def static_glb(self, name, hull=None):
        """A static mesh; hull, when given, is a Geometry drawn nowhere and written as the node "UCX_<name>"."""
        doc = Document()
        doc.node(name, mesh=doc.mesh(name, self, self.slots()), root=True)
        if hull is not None:
            doc.node(f"UCX_{name}", mesh=doc.mesh(f"UCX_{name}", hull, [(None, None)]), root=True)
        return doc.glb()

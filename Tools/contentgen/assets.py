"""Every asset file the generator makes (meshes, clips, materials, textures, sounds, levels) and the
generated sections of the game's configuration, by path under the project root; writing and comparing."""

from .building_meshes import kit_files
from .config import CONFIG_FILE, config_text
from .creatures import creature_files
from .levels import level_files
from .materials import material_files
from .people import people_files
from .props import prop_files
from .sounds import sound_files
from .textures import texture_files
from .vehicles import vehicle_files

# Folders that hold only generated files: a file there that the generator does not make is stale.
GENERATED_FOLDERS = ("Content/Maps", "Content/Kit", "Content/Props", "Content/Vehicles", "Content/Characters",
                     "Content/Look", "Content/City", "Content/UI", "Content/Audio")


def asset_files(cities, root):
    files = {}
    for part in (material_files(), kit_files(), prop_files(), vehicle_files(), people_files(), creature_files(),
                 texture_files(), sound_files(), level_files(cities)):
        clash = files.keys() & part.keys()
        assert not clash, f"two assets write {sorted(clash)[:3]}"
        files.update(part)
    config = root / CONFIG_FILE
    files[CONFIG_FILE] = config_text(config.read_text(encoding="utf-8") if config.exists() else "").encode("utf-8")
    return dict(sorted(files.items()))


def _stale_files(root, files):
    return sorted(str(p.relative_to(root)) for folder in GENERATED_FOLDERS if (root / folder).exists()
                  for p in (root / folder).rglob("*") if p.is_file() and str(p.relative_to(root)) not in files)


def out_of_date(root, files):
    """Paths whose committed bytes differ from the generated ones, missing files, and stale files."""
    changed = [path for path, data in files.items()
               if not (root / path).is_file() or (root / path).read_bytes() != data]
    return changed + _stale_files(root, files)


def write_assets(root, files):
    """Writes what changed and removes stale files; returns the number of files written."""
    written = 0
    for path, data in files.items():
        target = root / path
        if not target.is_file() or target.read_bytes() != data:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            written += 1
    for path in _stale_files(root, files):
        (root / path).unlink()
    return written

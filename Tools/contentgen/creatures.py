"""Creatures: the six dinosaurs and four spirits, skinned on one rig shape, with their clips; and the
spirits' static stand-ins.

A creature faces +Y: the head is at +Y, the tail at -Y. Its rig: root, pelvis (over the hind legs),
spine, chest (over the fore legs), neck, head, tail, and legs or wings as its build says.
"""

from dataclasses import dataclass

from .materials import look
from .meshes import Model
from .skeletal import clip_glb, pulse, skinned_glb, wave

CREATURE_PATH = "Content/Characters/Creatures"


@dataclass(frozen=True)
class Build:
    skin: str
    length: float  # body length, pelvis to chest and a bit beyond (cm)
    hip: float  # hip height (cm)
    girth: float  # body width and height (cm)
    legs: int  # 0, 2 or 4
    neck: tuple  # neck reach forward and up (cm)
    head: float  # head size (cm)
    tail: float  # tail length (cm)
    wings: float = 0.0  # wing span of one wing (cm)
    arms: bool = False  # small fore arms on a biped


DINOS = {
    "dino_compy": Build("MI_Dino_green", 50, 30, 16, 2, (15, 15), 12, 40),
    "dino_trike": Build("MI_Dino_ochre", 260, 120, 110, 4, (60, 10), 90, 140),
    "dino_bronto": Build("MI_Dino_grey", 420, 260, 200, 4, (260, 300), 60, 380),
    "dino_ptera": Build("MI_Dino_brown", 80, 60, 30, 2, (40, 40), 45, 40, wings=180),
    "dino_raptor": Build("MI_Dino_brown", 120, 90, 40, 2, (50, 40), 35, 130, arms=True),
    "dino_rex": Build("MI_Dino_green", 360, 260, 150, 2, (120, 110), 130, 420, arms=True),
}
SPIRITS = {
    "spirit_wisp": Build("MI_Spirit_wisp", 40, 60, 40, 0, (10, 10), 30, 50),
    "spirit_paperfox": Build("MI_Spirit_paper", 60, 35, 25, 4, (20, 20), 25, 45),
    "spirit_inkjelly": Build("MI_Spirit_ink", 60, 90, 60, 0, (0, 20), 20, 0),
    "spirit_smokehound": Build("MI_Spirit_smoke", 90, 55, 35, 4, (25, 20), 32, 50),
}


def skeleton(b):
    half = b.length / 2
    bones = [("root", None, (0, 0, 0)), ("pelvis", "root", (0, -half / 2, b.hip)), ("spine", "pelvis", (0, 0, b.hip)),
             ("chest", "spine", (0, half / 2, b.hip)), ("neck", "chest", (0, half, b.hip)),
             ("head", "neck", (0, half + b.neck[0], b.hip + b.neck[1])), ("tail", "pelvis", (0, -half, b.hip))]
    side = b.girth / 2 * 0.7
    if b.legs == 4:
        bones += [(f"leg_{n}", bone, (x, y, b.hip)) for n, bone, x, y in
                  (("fl", "chest", side, half / 2), ("fr", "chest", -side, half / 2),
                   ("bl", "pelvis", side, -half / 2), ("br", "pelvis", -side, -half / 2))]
    elif b.legs == 2:
        bones += [("leg_l", "pelvis", (side, -half / 2, b.hip)), ("leg_r", "pelvis", (-side, -half / 2, b.hip))]
    if b.wings:
        bones += [("wing_l", "chest", (side, half / 2, b.hip + b.girth / 3)),
                  ("wing_r", "chest", (-side, half / 2, b.hip + b.girth / 3))]
    if b.arms:
        bones += [("arm_l", "chest", (side, half * 0.7, b.hip - b.girth / 4)),
                  ("arm_r", "chest", (-side, half * 0.7, b.hip - b.girth / 4))]
    return tuple(bones)


def model(b, bones):
    m = Model({"skin": look(b.skin), "belly": look("MI_Dino_belly"), "eye": look("MI_Eye")})
    joint = {name: i for i, (name, _, _) in enumerate(bones)}
    head_of = {name: head for name, _, head in bones}
    half, g = b.length / 2, b.girth
    m.ball("skin", (0, -half / 3, b.hip), (g * 0.5, half * 0.7, g * 0.5), joint["pelvis"])
    m.ball("skin", (0, half / 3, b.hip), (g * 0.45, half * 0.7, g * 0.45), joint["chest"])
    m.box("belly", (0, 0, b.hip - g * 0.35), (g * 0.5, half, g * 0.2), joint["spine"])
    nx, ny, nz = head_of["neck"]
    hx, hy, hz = head_of["head"]
    reach = max(abs(hy - ny), abs(hz - nz))
    beads = max(1, round(reach / (g * 0.25)))
    for i in range(beads):
        k = (i + 0.5) / beads
        m.ball("skin", (0, ny + (hy - ny) * k, nz + (hz - nz) * k), g * 0.15 + 2, joint["neck"])
    m.ball("skin", (0, hy + b.head * 0.3, hz), (b.head * 0.4, b.head * 0.6, b.head * 0.4), joint["head"])
    for x in (b.head * 0.25, -b.head * 0.25):
        m.box("eye", (x, hy + b.head * 0.5, hz + b.head * 0.2), (b.head * 0.12,) * 3, joint["head"])
    if b.tail:
        m.ball("skin", (0, -half - b.tail / 2, b.hip), (g * 0.18, b.tail / 2, g * 0.15), joint["tail"])
    for name, _, (x, y, z) in bones:
        if name.startswith("leg_"):
            thick = g * (0.25 if b.legs == 4 else 0.3)
            m.box("skin", (x, y, z / 2), (thick, thick, z), joint[name])
            m.box("belly", (x, y + thick * 0.3, 4), (thick * 1.1, thick * 1.6, 8), joint[name])
        elif name.startswith("wing_"):
            reach = b.wings if x > 0 else -b.wings
            m.box("skin", (x + reach / 2, y - 10, z), (b.wings, b.length * 0.6, 4), joint[name])
        elif name.startswith("arm_"):
            m.box("skin", (x, y + g * 0.1, z - g * 0.15), (g * 0.1, g * 0.1, g * 0.35), joint[name])
    if b.legs == 0:
        m.cone("belly", (0, 0, b.hip - g * 0.9), g * 0.3, g * 0.5, sides=6, joint=joint["spine"])
    return m


# ---- clips ----------------------------------------------------------------------------------------


def _gait(amplitude, lift):
    def pose(phase):
        step = wave(phase, amplitude)
        return {"leg_fl": (step, 0, 0), "leg_br": (step, 0, 0), "leg_fr": (-step, 0, 0), "leg_bl": (-step, 0, 0),
                "leg_l": (step, 0, 0), "leg_r": (-step, 0, 0), "tail": (0, 0, wave(phase, amplitude / 3)),
                "head": (wave(phase, amplitude / 6, 0.25), 0, 0), "wing_l": (0, wave(phase, 35), 0),
                "wing_r": (0, -wave(phase, 35), 0), "lift": lift * abs(wave(phase, 1))}
    return pose


def _idle(phase):
    return {"head": (wave(phase, 6), 0, wave(phase, 10, 0.25)), "tail": (0, 0, wave(phase, 12)),
            "chest": (wave(phase, 2), 0, 0), "wing_l": (0, wave(phase, 8), 0), "wing_r": (0, -wave(phase, 8), 0)}


def _hit(phase):
    flinch = pulse(phase, 0.25, 0.75)
    return {"chest": (15 * flinch, 0, 0), "head": (25 * flinch, 0, 0), "tail": (-15 * flinch, 0, 0),
            "lift": -4 * flinch}


def _roar(phase):
    return {"head": (20, 0, 0), "neck": (10, 0, 0), "tail": (-10, 0, 0)}


def _lunge(phase):
    strike = pulse(phase, 0.3, 0.5)
    return {"chest": (-12 * strike, 0, 0), "neck": (-20 * strike, 0, 0), "head": (-15 * strike, 0, 0)}


CLIPS = {"idle": (2.0, 8, _idle), "walk": (1.2, 16, _gait(25, 2)), "run": (0.6, 16, _gait(40, 6)),
         "hit": (0.4, 8, _hit), "aim_pistol": (0.5, 1, _roar), "shoot_pistol": (0.5, 8, _lunge)}


def creature_files():
    files = {}
    for kind, build in {**DINOS, **SPIRITS}.items():
        bones = skeleton(build)
        folder = f"{CREATURE_PATH}/{kind}/SkeletalMeshes"
        files[f"{folder}/{kind}.glb"] = skinned_glb(kind, bones, model(build, bones))
        for anim, clip in CLIPS.items():
            files[f"{folder}/{kind}{anim}.glb"] = clip_glb(kind + anim, bones, clip)
    for kind, build in SPIRITS.items():
        files[f"{CREATURE_PATH}/{kind}/StaticMeshes/{kind}.glb"] = model(build, skeleton(build)).static_glb(kind)
    return files

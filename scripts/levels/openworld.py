"""The open world's challenge levels, played inside the city (3_CityScene) from its challenge
markers. They are city drives (scripts/levels/city.py's descriptions) that all begin on the road of
the free-roam start (scripts/open_world.py START), where the car of a challenge level stands.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from city import level  # noqa: E402

LEVELS = [
    level("OpenWorld_01", "A challenge in the open city: through the lights to the north.",
          [(2, 0), (2, 1), (2, 2)], limits={0: 50}),
    level("OpenWorld_02", "A challenge in the open city: signal and turn east.",
          [(2, 0), (2, 1), (3, 1)]),
    level("OpenWorld_03", "A challenge in the open city: signal and turn west.",
          [(2, 0), (2, 1), (1, 1)]),
    level("OpenWorld_04", "A challenge in the open city: a long drive north.",
          [(2, 0), (2, 1), (2, 2), (2, 3)], limits={0: 50, 1: 50}),
]
